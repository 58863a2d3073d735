/*
 * Builds the sign-in window: title labels, side-by-side lists of companies and users, the password
 * box with its three buttons, and below them the connection section with its two database buttons
 * and port boxes. Both lists are Lista, which stops a list that merely got focus from showing a
 * row as chosen. Placement goes through ColocarTw in twips, and the section's place and height
 * come from kAlto and kAltoConexion in the header.
 */
#include "ui_fSplash.h"

#include "Twips.h"
#include "mFormularios.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// A list that keeps its current row and its selection in agreement: the
// row that focus alone lands on looks chosen but is not, so focus marks no
// row; the arrow keys then choose the first one.
class Lista : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        // The base handler runs first. Then, when a row is current but none is selected, the
        // current index is cleared; a row the user did select is left as it is.
        QListWidget::focusInEvent(e);
        if (selectedItems().isEmpty() && currentItem())
            selectionModel()->clearCurrentIndex();
    }
};

}  // namespace

void Ui_fSplash::setupUi(QWidget* w)
{
    w->setObjectName(QStringLiteral("fSplash"));
    w->setWindowTitle(QString());
    // Title and close button only, with a fixed-size hint.
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                      | Qt::MSWindowsFixedSizeDialogHint);
    // With autoFillBackground on, the palette's white Window colour paints the whole window.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);

    Label1 = new QLabel(QStringLiteral("Tarvik 1.0 Beta"), w);
    Label1->setObjectName(QStringLiteral("Label1"));
    ColocarTw(Label1, 120, 60, 6000, 480);
    // Each font is a copy of the window's font, so only the size differs.
    QFont f1 = w->font();
    f1.setPointSizeF(twips::designPoints(18));
    Label1->setFont(f1);
    Label3 = new QLabel(QStringLiteral("ASISTENTE DE NEGOCIOS"), w);
    Label3->setObjectName(QStringLiteral("Label3"));
    ColocarTw(Label3, 120, 540, 6000, 270);
    QFont f3 = w->font();
    f3.setPointSizeF(twips::designPoints(9.75));
    Label3->setFont(f3);

    Label2 = new QLabel(QStringLiteral("Empresas :"), w);
    Label2->setObjectName(QStringLiteral("Label2"));
    ColocarTw(Label2, 120, 840, 3300, 240);
    lstEmpresas = new Lista(w);
    lstEmpresas->setObjectName(QStringLiteral("lstEmpresas"));
    ColocarTw(lstEmpresas, 120, 1080, 3300, 1140);
    Label7 = new QLabel(QStringLiteral("Usuarios :"), w);
    Label7->setObjectName(QStringLiteral("Label7"));
    ColocarTw(Label7, 3555, 840, 3300, 240);
    lstUsuarios = new Lista(w);
    lstUsuarios->setObjectName(QStringLiteral("lstUsuarios"));
    ColocarTw(lstUsuarios, 3555, 1080, 3300, 1140);

    Label6 = new QLabel(QStringLiteral("Clave :"), w);
    Label6->setObjectName(QStringLiteral("Label6"));
    ColocarTw(Label6, 120, 2460, 660, 255);
    tPassword = new QLineEdit(w);
    tPassword->setObjectName(QStringLiteral("tPassword"));
    ColocarTw(tPassword, 780, 2400, 2640, 345);
    tPassword->setEchoMode(QLineEdit::Password);
    bContinuar = new QPushButton(QStringLiteral("Continuar"), w);
    bContinuar->setObjectName(QStringLiteral("bContinuar"));
    ColocarTw(bContinuar, 3555, 2370, 1080, 405);
    bSalir = new QPushButton(QStringLiteral("Salir"), w);
    bSalir->setObjectName(QStringLiteral("bSalir"));
    ColocarTw(bSalir, 4695, 2370, 1080, 405);
    bConexion = new QPushButton(QStringLiteral("Conexión"), w);
    bConexion->setObjectName(QStringLiteral("bConexion"));
    ColocarTw(bConexion, 5835, 2370, 1020, 405);
    // Checkable, so the button keeps a pressed or released state between clicks.
    bConexion->setCheckable(true);
    bConexion->setToolTip(QStringLiteral("Base de datos y puertos"));
    // Enter belongs to the password box alone: no button fires with it.
    for (QPushButton* b : {bContinuar, bSalir, bConexion}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    fraConexion = new QWidget(w);
    fraConexion->setObjectName(QStringLiteral("fraConexion"));
    // The section starts at kAlto, the folded window's height, and is kAltoConexion - kAlto = 1500
    // high. A window kAlto high therefore leaves it out of view, and it shows once the window is
    // kAltoConexion high.
    ColocarTw(fraConexion, 0, kAlto, kAncho, kAltoConexion - kAlto);
    bConectarAccess = new QPushButton(QStringLiteral("Iniciar Base de Datos Access"), fraConexion);
    bConectarAccess->setObjectName(QStringLiteral("bConectarAccess"));
    ColocarTw(bConectarAccess, 120, 60, 3300, 405);
    bConectarMySql = new QPushButton(QStringLiteral("Iniciar Base de Datos MySQL"), fraConexion);
    bConectarMySql->setObjectName(QStringLiteral("bConectarMySql"));
    ColocarTw(bConectarMySql, 3555, 60, 3300, 405);
    Label8 = new QLabel(QStringLiteral("Pole Display - Pantalla de Pedestal Conectada al Puerto COM"), fraConexion);
    Label8->setObjectName(QStringLiteral("Label8"));
    ColocarTw(Label8, 120, 600, 5520, 300);
    // The port boxes start with the texts 1 and LPT1.
    txtCOM = new QLineEdit(QStringLiteral("1"), fraConexion);
    txtCOM->setObjectName(QStringLiteral("txtCOM"));
    ColocarTw(txtCOM, 5700, 570, 1155, 345);
    Label9 = new QLabel(QStringLiteral("Receipt Printer - Impresora de Recibos Conectada al Puerto    "), fraConexion);
    Label9->setObjectName(QStringLiteral("Label9"));
    ColocarTw(Label9, 120, 1020, 5520, 300);
    txtLPT = new QLineEdit(QStringLiteral("LPT1"), fraConexion);
    txtLPT->setObjectName(QStringLiteral("txtLPT"));
    ColocarTw(txtLPT, 5700, 990, 1155, 345);
    // The section's buttons are not autoDefault either.
    for (QPushButton* b : {bConectarAccess, bConectarMySql})
        b->setAutoDefault(false);
}
