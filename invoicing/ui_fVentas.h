// The sales invoice window's form: the controls only a sale has, and the
// shared ones placed where the sale has them, in Tab order.
#pragma once

#include "ui_fFacturaBase.h"

struct Ui_fVentas : virtual Ui_fFacturaBase {
    QComboBox* ComboNcf = nullptr;
    QLabel* Label25 = nullptr;
    QLineEdit* tNombre_cli = nullptr;
    QLineEdit* tTelefono_cli = nullptr;
    QPushButton* bAbrirBuscarClientes = nullptr;
    QPushButton* bFactura = nullptr;
    QPushButton* bRecibo = nullptr;

    void setupUi(QWidget* w);
};
