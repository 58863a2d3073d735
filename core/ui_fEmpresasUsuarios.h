// The form of the company, NCF range and user window: its controls created,
// named, placed, captioned and in their Tab order. What they do is in
// fEmpresasUsuarios.
#pragma once

class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

struct Ui_fEmpresasUsuarios {
    QGroupBox* Frame1;
    QLineEdit* txtEmpresas[18];
    QComboBox* cbEmpresas;
    QListWidget* lstEmpresas;
    QPushButton *bAdicionarEmpresa, *bActualizarEmpresa, *bOmitirEmpresa, *bEditarEmpresa, *bEliminarEmpresa;

    QLineEdit* ncf[6];
    QLineEdit* idncf;
    QListWidget* ncfList;
    QPushButton *bAdicionarNcf, *bActualizarNcf, *bOmitirNcf, *bEditarNcf, *bEliminarNcf;

    QGroupBox* Frame2;
    QLineEdit* txtUsuarios[5];
    QLineEdit* tPassword;
    QComboBox* cbUsuarios;
    QListWidget* lstUsuarios;
    QPushButton *bAdicionarUsuario, *bActualizarUsuario, *bOmitirUsuario, *bEditarUsuario, *bEliminarUsuario;

    QLabel* Label25;
    QPushButton* bCerrar;

    void setupUi(QDialog* fEmpresasUsuarios);
};
