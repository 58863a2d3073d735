// The form of the receivables and payables windows: the parties list, the
// chosen party's invoices, the chosen invoice's payments and the boxes of
// a new payment. The two windows differ in the names and captions of
// FormaCuenta.
#pragma once

#include <QString>

class ListView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

struct FormaCuenta {
    QString nombre, caption;
    int altoTw = 0;                  // client area height
    QString codigo, etiquetaCodigo;  // code box name and its label
    QString lista;                   // parties list name
    QString columnaFecha;            // header of the invoices' date column
    QString etiquetaFecha;           // label of txt(4)
};

struct Ui_fCuentaBase {
    QGroupBox* fraTitulo = nullptr;
    QLabel* lbl[6] = {};
    QLineEdit* tCodigo = nullptr;     // tCodigo_cli / tCodigo_prov
    ListView* lvwTerceros = nullptr;  // lvwClientes / lvwProveedores
    ListView* lvwFacturas = nullptr;
    ListView* lvwAbonos = nullptr;
    QLineEdit* txt[5] = {};  // txt[1] stays null
    QLineEdit* txtFecha_vencimiento = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lcodigo_fac = nullptr;
    QPushButton* bAdicionarAbono = nullptr;
    QPushButton* bEliminarAbono = nullptr;
    QPushButton* bCerrar = nullptr;

    // lcodigo_fac's caption; the number of the invoice chosen follows it.
    static inline const QString kValorAbonar = QStringLiteral("Valor a abonar a la Factura");

    void setupUi(QWidget* w, const FormaCuenta& f);
};
