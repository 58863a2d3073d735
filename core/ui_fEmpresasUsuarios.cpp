/*
 * Builds the fixed-size dialog in three bands stacked top to bottom: the company group with its
 * eighteen boxes, costing combo and list; the NCF range row with its list; and the user group.
 * Each band gets its own row of five buttons from botones. Every position and size goes to
 * ColocarTw in twips. Each array of boxes is created in one loop before any is placed, so Qt's
 * default Tab chain, which follows creation order, runs through them by index. The setup only
 * builds and lays out: it connects nothing and fills no list.
 */
#include "ui_fEmpresasUsuarios.h"

#include "Twips.h"
#include "boxes.h"
#include "mFormularios.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// A caption sits 30 below the top it is given and is 255 high, so it ends at top + 285, the same
// bottom as a box of the standard height at that top. The label is returned so callers can set a
// buddy or word wrap.
QLabel* etiqueta(QWidget* padre, const QString& texto, int left, int top, int width = 2100)
{
    auto* l = new QLabel(texto, padre);
    ColocarTw(l, left, top + 30, width, 255);
    return l;
}

// A box of the standard 285 height whose object name carries what callers give it, such as
// txtEmpresas7; several callers create it at a throwaway spot and place it again later.
QLineEdit* caja(QWidget* padre, const QString& nombre, int left, int top, int width)
{
    auto* t = new QLineEdit(padre);
    t->setObjectName(nombre);
    ColocarTw(t, left, top, width, 285);
    return t;
}

// A box in the window's face colour, filled from the combo beside it: it
// takes no typing and no Tab stop, so Tab goes on to the combo.
void llenadaPorCombo(QLineEdit* t) { CajaDelPrograma(t); }

// The five buttons of a section, named nombre + sufijo; Actualizar and
// Omitir start disabled.
void botones(QWidget* padre, const QString& sufijo, int left, int top, int ancho, QPushButton** b)
{
    const QString nombres[5] = {QStringLiteral("bAdicionar"), QStringLiteral("bActualizar"), QStringLiteral("bOmitir"),
                                QStringLiteral("bEditar"), QStringLiteral("bEliminar")};
    const QString textos[5] = {QStringLiteral("A&dicionar"), QStringLiteral("&Actualizar"), QStringLiteral("&Omitir"),
                               QStringLiteral("&Editar"), QStringLiteral("E&liminar")};
    // b must hold five pointers. Each button is ancho wide with a 60 gap, so left 240 and ancho
    // 1520 give lefts 240, 1820, 3400, 4980 and 6560, and the row ends at 8080. With autoDefault
    // off, focusing a button does not make it the dialog's default for Enter.
    for (int i = 0; i < 5; ++i) {
        b[i] = new QPushButton(textos[i], padre);
        b[i]->setObjectName(nombres[i] + sufijo);
        b[i]->setAutoDefault(false);
        ColocarTw(b[i], left + i * (ancho + 60), top, ancho, 330);
    }
    // Indexes 1 and 2 are Actualizar and Omitir, by the order of nombres.
    b[1]->setEnabled(false);
    b[2]->setEnabled(false);
}

}  // namespace

// The flags leave a title and a close button but no minimize or maximize, and setFixedSize keeps
// the dialog at 8625 by 10095 twips.
void Ui_fEmpresasUsuarios::setupUi(QDialog* w)
{
    w->setObjectName(QStringLiteral("fEmpresasUsuarios"));
    w->setWindowTitle(QStringLiteral("Administración de Empresas o Sucursales - Usuarios"));
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(TwipsToPixels(8625, 10095));

    // ---- companies ----
    Frame1 = new QGroupBox(QStringLiteral("Datos de la Empresa o Sucursal"), w);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    ColocarTw(Frame1, 120, 30, 8385, 4620);
    // All eighteen are made at one spot first, in index order, which fixes their Tab order; the
    // lines below move each box to its row.
    for (int i = 0; i < 18; ++i)
        txtEmpresas[i] = caja(Frame1, QStringLiteral("txtEmpresas%1").arg(i), 2280, 0, 2900);
    etiqueta(Frame1, QStringLiteral("Codigo de la Empresa :"), 120, 240)->setBuddy(txtEmpresas[0]);
    // The code box is narrower than the 2900 it was made with.
    ColocarTw(txtEmpresas[0], 2280, 240, 1200, 285);
    etiqueta(Frame1, QStringLiteral("Encabezado del Recibo de Caja :"), 120, 570, 3000);
    const char* encabezado[4] = {"Nombre :", "Identificacion :", "Dirección :", "Régimen :"};
    // Header boxes 1 to 4 take rows 300 apart: i = 1 gives top 870 and i = 4 gives 1770.
    for (int i = 1; i <= 4; ++i) {
        etiqueta(Frame1, QString::fromUtf8(encabezado[i - 1]), 360, 570 + i * 300)->setBuddy(txtEmpresas[i]);
        ColocarTw(txtEmpresas[i], 2280, 570 + i * 300, 2900, 285);
    }
    etiqueta(Frame1, QStringLiteral("Pie de Página del Recibo de Caja :"), 120, 2130, 3000);
    const char* pie[6] = {"Línea 1 :", "Línea 2 :", "Línea 3 :", "Linea 4 :", "Linea 5 :", "Linea 6 :"};
    // Footer boxes 5 to 10 run from top 2430 (i = 5) to 3930 (i = 10), with their text centred.
    for (int i = 5; i <= 10; ++i) {
        etiqueta(Frame1, QString::fromUtf8(pie[i - 5]), 360, 2130 + (i - 4) * 300)->setBuddy(txtEmpresas[i]);
        ColocarTw(txtEmpresas[i], 2280, 2130 + (i - 4) * 300, 2900, 285);
        txtEmpresas[i]->setAlignment(Qt::AlignCenter);
    }
    ColocarTw(txtEmpresas[11], 120, 4260, 1800, 285);
    llenadaPorCombo(txtEmpresas[11]);
    auto* metodo =
        etiqueta(Frame1, QStringLiteral("Método definido para el costeo del Inventario en esta Empresa :"), 1980, 4140, 3420);
    metodo->setWordWrap(true);
    // etiqueta gave it one 255-high line at 4170; placing it again at 4140 and 450 high leaves
    // room for the wrapped text's second line.
    ColocarTw(metodo, 1980, 4140, 3420, 450);
    cbEmpresas = new QComboBox(Frame1);
    cbEmpresas->setObjectName(QStringLiteral("cbEmpresas11"));
    cbEmpresas->setEditable(true);
    cbEmpresas->addItems({QStringLiteral("PromedioPonderado"), QStringLiteral("PromedioSimple"), QStringLiteral("UltimoPrecio")});
    cbEmpresas->setCurrentIndex(-1);
    // With no item current, the edit text shows UltimoPrecio while currentIndex stays -1 until an
    // item is chosen.
    cbEmpresas->setEditText(QStringLiteral("UltimoPrecio"));
    ColocarTw(cbEmpresas, 5460, 4230, 2760, 315);
    etiqueta(Frame1, QStringLiteral("Listado de Empresas o Sucursales :"), 5460, 240, 2800);
    lstEmpresas = new QListWidget(Frame1);
    lstEmpresas->setObjectName(QStringLiteral("lstEmpresas"));
    ColocarTw(lstEmpresas, 5460, 570, 2760, 3510);
    // Carried with the company, outside the visible area.
    txtEmpresas[14]->setMaxLength(11);
    // Box 14 keeps the length of 11 set just above, and 15 to 17 take 8. Hidden boxes are left out
    // of the Tab chain.
    for (int i = 14; i <= 17; ++i) {
        if (i >= 15)
            txtEmpresas[i]->setMaxLength(8);
        txtEmpresas[i]->hide();
    }

    etiqueta(w, QStringLiteral("Consecutivos en Facturas correspondientes a la Empresa o Sucursal :"), 240, 4680, 6000);
    etiqueta(w, QStringLiteral("Consecutivo Actual en Factura de Compra"), 240, 4980, 3200)->setBuddy(txtEmpresas[12]);
    // Boxes 12 and 13 move from the group box to the dialog itself, so their positions count from
    // the dialog, below the frame that ends at 4650.
    txtEmpresas[12]->setParent(w);
    ColocarTw(txtEmpresas[12], 3420, 4980, 780, 285);
    etiqueta(w, QStringLiteral("Consecutivo Actual en Factura de Venta "), 4380, 4980, 3200)->setBuddy(txtEmpresas[13]);
    txtEmpresas[13]->setParent(w);
    ColocarTw(txtEmpresas[13], 7560, 4980, 780, 285);
    // Qt hides a widget whose parent changes, so both boxes must be shown again.
    for (int i : {12, 13})
        txtEmpresas[i]->show();
    // The costing combo stands above the two counters below the frame.
    QWidget::setTabOrder(txtEmpresas[10], cbEmpresas);
    QPushButton* be[5];
    botones(w, QStringLiteral("Empresa"), 240, 5340, 1520, be);
    // The local array only collects the five pointers for the named members.
    bAdicionarEmpresa = be[0], bActualizarEmpresa = be[1], bOmitirEmpresa = be[2], bEditarEmpresa = be[3], bEliminarEmpresa = be[4];

    // ---- NCF ranges ----
    auto* linea1 = new QFrame(w);
    linea1->setFrameShape(QFrame::HLine);
    ColocarTw(linea1, 120, 5730, 8385, 30);
    etiqueta(w, QStringLiteral("Consecutivos en NCFs correspondientes a la Empresa o Sucursal :"), 240, 5790, 6000);
    const char* rotulos[5] = {"Descripción", "Prefijo NCF", "NCF - Desde", "NCF - Hasta", "Consecutivo Actual"};
    // Each column starts 60 after the one before ends: 240 + 1620 + 60 = 1920, and the last ends
    // at 6840, before the list at 6960.
    const int izq[5] = {240, 1920, 3120, 4200, 5280}, ancho[5] = {1620, 1140, 1020, 1020, 1560};
    // Six boxes are made in order before the five visible ones are placed; the sixth stays where
    // it was made and is hidden below.
    for (int i = 0; i < 6; ++i)
        ncf[i] = caja(w, QStringLiteral("ncf%1").arg(i), 0, 0, 1000);
    for (int i = 0; i < 5; ++i) {
        etiqueta(w, QString::fromUtf8(rotulos[i]), izq[i], 6060, ancho[i]);
        ColocarTw(ncf[i], izq[i], 6330, ancho[i], 285);
    }
    // NCF - Desde, NCF - Hasta and Consecutivo Actual take at most 8 characters.
    for (int i = 2; i <= 4; ++i)
        ncf[i]->setMaxLength(8);
    ncf[5]->hide();
    ncf[5]->setText(QStringLiteral("Text1"));
    idncf = new QLineEdit(w);
    idncf->setObjectName(QStringLiteral("idncf"));
    idncf->hide();
    idncf->setText(QStringLiteral("Text1"));
    etiqueta(w, QStringLiteral("Lista de NCFs:"), 6960, 5790, 1500);
    ncfList = new QListWidget(w);
    ncfList->setObjectName(QStringLiteral("ncfList"));
    ColocarTw(ncfList, 6960, 6060, 1545, 1020);
    QPushButton* bn[5];
    // These buttons are 1260 wide, so the row ends at 6780, clear of the NCF list at 6960.
    botones(w, QStringLiteral("Ncf"), 240, 6720, 1260, bn);
    bAdicionarNcf = bn[0], bActualizarNcf = bn[1], bOmitirNcf = bn[2], bEditarNcf = bn[3], bEliminarNcf = bn[4];
    auto* linea2 = new QFrame(w);
    linea2->setFrameShape(QFrame::HLine);
    ColocarTw(linea2, 120, 7110, 8385, 30);

    // ---- users ----
    Frame2 = new QGroupBox(QStringLiteral("Datos del Usuario"), w);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    ColocarTw(Frame2, 120, 7170, 8385, 2430);
    const char* usu[4] = {"Codigo de la Empresa :", "Codigo del Usuario :", "Nombre de Usuario :", "Password del Usuario:"};
    for (int i = 0; i < 5; ++i)
        txtUsuarios[i] = caja(Frame2, QStringLiteral("txtUsuarios%1").arg(i), 2100, 240 + i * 300, i < 2 ? 1000 : 2400);
    for (int i = 0; i < 4; ++i)
        etiqueta(Frame2, QString::fromUtf8(usu[i]), 120, 240 + i * 300);
    txtUsuarios[3]->setEchoMode(QLineEdit::Password);
    etiqueta(Frame2, QStringLiteral("Confirme Password :"), 120, 1440);
    tPassword = caja(Frame2, QStringLiteral("tPassword"), 2100, 1440, 2400);
    tPassword->setEchoMode(QLineEdit::Password);
    etiqueta(Frame2, QStringLiteral("Nivel del Usuario:"), 120, 1740);
    ColocarTw(txtUsuarios[4], 2100, 1740, 1300, 285);
    llenadaPorCombo(txtUsuarios[4]);
    cbUsuarios = new QComboBox(Frame2);
    cbUsuarios->setObjectName(QStringLiteral("cbUsuarios4"));
    cbUsuarios->setEditable(true);
    cbUsuarios->addItems({QStringLiteral("Administrador"), QStringLiteral("Asistente")});
    cbUsuarios->setCurrentIndex(-1);
    // The level combo starts with no item current and no text.
    cbUsuarios->setEditText(QString());
    ColocarTw(cbUsuarios, 3480, 1725, 1500, 315);
    etiqueta(Frame2, QStringLiteral("Lista de Usuarios :"), 5460, 240, 2700);
    lstUsuarios = new QListWidget(Frame2);
    lstUsuarios->setObjectName(QStringLiteral("lstUsuarios"));
    ColocarTw(lstUsuarios, 5460, 540, 2760, 1500);
    QPushButton* bu[5];
    // The parent is Frame2, so these coordinates count from the group box, not the dialog.
    botones(Frame2, QStringLiteral("Usuario"), 120, 2040, 1260, bu);
    bAdicionarUsuario = bu[0], bActualizarUsuario = bu[1], bOmitirUsuario = bu[2], bEditarUsuario = bu[3], bEliminarUsuario = bu[4];

    Label25 = new QLabel(QStringLiteral("Advertencia !! : Es obligatorio reiniciar la aplicación una vez realizados los cambios."), w);
    Label25->setObjectName(QStringLiteral("Label25"));
    Label25->setWordWrap(true);
    ColocarTw(Label25, 120, 9660, 6900, 390);
    bCerrar = new QPushButton(QStringLiteral("Cerrar"), w);
    bCerrar->setObjectName(QStringLiteral("bCerrar"));
    // Like the section buttons, Cerrar is not autoDefault.
    bCerrar->setAutoDefault(false);
    ColocarTw(bCerrar, 7200, 9660, 1305, 360);
}
