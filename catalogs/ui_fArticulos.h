// The article window's form: its controls created, named, placed,
// captioned, given their design texts and put in Tab order; fArticulos
// gives them their behaviour.
#pragma once

#include "boxes.h"

class ComboConsulta;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

struct Ui_fArticulos {
    BoxArray txt;
    QLineEdit* tPrecioConImpuesto[7] = {};  // 4 to 6
    ComboConsulta* cbNombre_prov[17] = {};  // 14 to 16
    ComboConsulta* cbUbicacion = nullptr;
    ComboConsulta* cbTipo_art = nullptr;
    QRadioButton* oTipo_Art[3] = {};
    QButtonGroup* grupoTipo = nullptr;
    QLabel* Imagen_art = nullptr;
    QPushButton* bBuscarImagen = nullptr;
    QPushButton* bAceptar = nullptr;
    QPushButton* bCancelar = nullptr;

    void setupUi(QWidget* fArticulos);
};
