// The stock card's form: its controls created, named, placed, captioned
// and put in Tab order; fKardex gives them their behaviour.
#pragma once

#include <QSize>

class ListView;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QWidget;
class StatusBar;

struct Ui_fKardex {
    QMenuBar* menu = nullptr;
    QAction* mnuAbrirfAdmArt = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* tCodigo_art = nullptr;
    QLineEdit* tDescripcion_art = nullptr;
    QLineEdit* tPrecio_compra = nullptr;
    QLineEdit* tPrecio_venta1 = nullptr;
    QLineEdit* tStock_minimo = nullptr;
    QLineEdit* tStock_maximo = nullptr;
    QLineEdit* tCantidad = nullptr;
    QLabel* Imagen_art = nullptr;
    QPushButton* bRecibir_Retirar[2] = {};
    QLineEdit* tCantidadArticulos = nullptr;
    QLineEdit* tConcepto = nullptr;
    ListView* lvw = nullptr;
    StatusBar* sb = nullptr;
    // The size the card opens at: wide enough for every movement column.
    QSize diseno;

    void setupUi(QWidget* fKardex);
};
