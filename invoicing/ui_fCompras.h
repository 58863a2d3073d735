// The purchase invoice window's form: the controls only a purchase has,
// and the shared ones placed where the purchase has them, in Tab order.
#pragma once

#include "ui_fFacturaBase.h"

class QCheckBox;

struct Ui_fCompras : virtual Ui_fFacturaBase {
    QCheckBox* Check1 = nullptr;
    QLineEdit* tNombre_prov = nullptr;
    QLineEdit* tTelefono_prov = nullptr;
    QPushButton* bAbrirBuscarProveedores = nullptr;

    void setupUi(QWidget* w);
};
