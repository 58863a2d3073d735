#include "fSplash.h"

#include "AppPath.h"
#include "Claves.h"
#include "SerialPort.h"
#include "Twips.h"
#include "frmContenedor.h"
#include "mFuncionesCajas.h"
#include "mPuertos.h"
#include "mSesion.h"
#include "mVentanas.h"
#include "msgbox.h"
#include "textfmt.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace {

QString& textoServidorPruebas()
{
    static QString t;
    return t;
}

}  // namespace

fSplash::fSplash(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    MostrarConexion(false);

    // A click is a change of the selected entry, by mouse or by keyboard.
    // Focus alone only moves the cursor and selects nothing.
    connect(lstEmpresas, &QListWidget::itemSelectionChanged, this, [this] {
        if (!textoSeleccionado(lstEmpresas).isNull())
            lstEmpresas_Click();
    });
    connect(lstUsuarios, &QListWidget::itemSelectionChanged, this, [this] {
        if (!textoSeleccionado(lstUsuarios).isNull())
            lstUsuarios_Click();
    });
    connect(bContinuar, &QPushButton::clicked, this, &fSplash::bContinuar_Click);
    connect(tPassword, &QLineEdit::returnPressed, this, [this] { tPassword_KeyPress(13); });
    connect(bSalir, &QPushButton::clicked, this, &fSplash::bSalir_Click);
    connect(bConectarAccess, &QPushButton::clicked, this, &fSplash::bConectarAccess_Click);
    connect(bConectarMySql, &QPushButton::clicked, this, &fSplash::bConectarMySql_Click);
    connect(bConexion, &QPushButton::toggled, this, &fSplash::MostrarConexion);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, bSalir, &QPushButton::click);

    Form_Initialize();
}

void fSplash::MostrarConexion(bool mostrar)
{
    fraConexion->setVisible(mostrar);
    if (bConexion->isChecked() != mostrar)
        bConexion->setChecked(mostrar);
    setFixedSize(TwipsToPixels(kAncho, mostrar ? kAltoConexion : kAlto));
}

void fSplash::Form_Initialize()
{
    if (const QScreen* s = screen()) {
        const QRect r = s->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    bConectarAccess_Click();
}

void fSplash::bConectarAccess_Click()
{
    Err.Clear();
    Trap([&] {
        ado::Connection& cn = Conexion();
        cn.Provider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
        cn.Open(AppPath() + QStringLiteral("/Inventario.qln"), QString(), QString());
        Iniciada(bConectarAccess, QStringLiteral("Access Iniciado"));
    });
    ControlErrores();
}

void fSplash::Iniciada(QPushButton* boton, const QString& titulo)
{
    const QString antes = boton->text();
    boton->setText(titulo);
    bConectarMySql->setEnabled(false);
    bConectarAccess->setEnabled(false);
    if (CargarEmpresas())
        return;
    // A store that lists nothing (a server cut off from the other branches,
    // say) is not started: the same button can try again.
    boton->setText(antes);
    bConectarMySql->setEnabled(true);
    bConectarAccess->setEnabled(true);
    Conexion().Close();
}

QString fSplash::TextoConexionServidor()
{
    if (!textoServidorPruebas().isEmpty())
        return textoServidorPruebas();
    return QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};") + QStringLiteral("SERVER=localhost;")
           + QStringLiteral("DATABASE=Inventario;") + QStringLiteral("UID=root;") + QStringLiteral("PWD=;")
           + QStringLiteral("OPTION=") + QString::number(18475);
}

void fSplash::SetTextoConexionServidorParaPruebas(const QString& texto) { textoServidorPruebas() = texto; }

void fSplash::bConectarMySql_Click()
{
    Err.Clear();
    Trap([&] {
        ado::Connection& cn = Conexion();
        cn.Provider.clear();
        cn.ConnectionString = TextoConexionServidor();
        cn.CursorLocation = 3;  // client-side cursors
        cn.Open(QString(), QString(), QString());
        Iniciada(bConectarMySql, QStringLiteral("MySql Iniciado"));
    });
    if (!ControlErrores())
        MsgBox(QStringLiteral("Error en la función InicialiceADO en el módulo 'mFunciones'"));
}

bool fSplash::CargarEmpresas()
{
    gSQL = QStringLiteral("Select nombre_emp From empresas");
    if (!AbrirRecordset(gSQL))
        return false;
    ado::Recordset& rs = *gRecordset;
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    lstEmpresas->clear();
    while (!rs.Eof()) {
        lstEmpresas->addItem(rs.Fields(QStringLiteral("nombre_emp")).Text());
        rs.MoveNext();
    }
    return true;
}

QString fSplash::textoSeleccionado(const QListWidget* lst) const
{
    // Null when nothing is selected; an entry's text is never Null.
    const QList<QListWidgetItem*> sel = lst->selectedItems();
    if (sel.isEmpty())
        return QString();
    const QString t = sel.first()->text();
    return t.isNull() ? QStringLiteral("") : t;
}

void fSplash::lstEmpresas_Click()
{
    const QString empresa = textoSeleccionado(lstEmpresas);
    Err.Clear();
    // A company row that vanished or holds the wrong kind of value is
    // reported by the error check; the window stays.
    Trap([&] {
        gSQL = QStringLiteral("Select * From empresas Where nombre_emp = ") + SqlStr(empresa);
        if (!AbrirRecordset(gSQL))
            return;
        ado::Recordset& rs = *gRecordset;
        gCodigoEmp = rs.Fields(QStringLiteral("codigo_emp")).Text();
        CopiarDatosEmpresa(rs);

        const QString costeo = rs.Fields(QStringLiteral("costeo_inventario")).Text();
        if (costeo == QLatin1String("PromedioPonderado")) {
            gCosteoInventario = 0;
        } else if (costeo == QLatin1String("PromedioSimple")) {
            gCosteoInventario = 1;
        } else if (costeo == QLatin1String("UltimoPrecio")) {
            gCosteoInventario = 2;
        } else {
            MsgBox(QStringLiteral("Seleccione un método para el costeo del inventario antes de realizar cualquier operación"),
                   MsgStyle::Exclamation);
            Abrir(QStringLiteral("params"));  // the options window, modal, once it exists
        }

        gSQL = QStringLiteral("Select nombre_usu From usuarios, empresas ")
               + QStringLiteral("Where empresas.codigo_emp = usuarios.codigo_emp ")
               + QStringLiteral("And empresas.nombre_emp = ") + SqlStr(empresa);
        lstUsuarios->clear();
        if (AbrirRecordset(gSQL) && gRecordset->RecordCount() >= 1) {
            ado::Recordset& us = *gRecordset;
            us.MoveFirst();
            while (!us.Eof()) {
                lstUsuarios->addItem(us.Fields(QStringLiteral("nombre_usu")).Text());
                us.MoveNext();
            }
        }
    });
    ControlErrores();
}

void fSplash::lstUsuarios_Click()
{
    const QString usuario = textoSeleccionado(lstUsuarios);
    Err.Clear();
    Trap([&] {
        gSQL = QStringLiteral("Select * from usuarios Where nombre_usu = ") + SqlStr(usuario);
        if (!AbrirRecordset(gSQL))
            return;
        ado::Recordset& rs = *gRecordset;
        gCodigoUsu = rs.Fields(QStringLiteral("codigo_usu")).Text();
        gNombreUsu = rs.Fields(QStringLiteral("nombre_usu")).Text();
        // The stored hash; a password kept as typed by an earlier version
        // is never held here, and becomes a hash at the sign-in.
        const QString clave = rs.Fields(QStringLiteral("password_usu")).Text();
        gPasswordUsu = claves::EsCifrada(clave) ? clave : QString();
        const QString nivel = rs.Fields(QStringLiteral("nivel_usu")).Text();
        // Any other word gets the lesser level, never the administrator's.
        gNivelUsu = nivel == QLatin1String("Administrador") ? 0 : 1;
    });
    ControlErrores();
}

void fSplash::tPassword_KeyPress(int KeyAscii)
{
    if (KeyAscii == 13)
        bContinuar_Click();
}

void fSplash::bContinuar_Click()
{
    if (entrando_)
        return;
    entrando_ = true;
    bool abrir = false;
    QString guardada;
    Err.Clear();
    Trap([&] {
        gPuertoCOM = txtCOM->text();
        gPuertoLPT = txtLPT->text();
        OlvidarAvisosPuertos();
        const QString usuario = textoSeleccionado(lstUsuarios);
        if (usuario.isEmpty()) {
            MsgBox(QStringLiteral("Seleccione el usuario"), MsgStyle::Exclamation);
            return;
        }
        gSQL = QStringLiteral("Select password_usu From usuarios Where nombre_usu = ") + SqlStr(usuario);
        if (!AbrirRecordset(gSQL))
            return;
        ado::Field clave = gRecordset->Fields(QStringLiteral("password_usu"));
        // Against the stored hash, or exactly (case-sensitive) against a
        // password kept as typed; a Null stored password matches nothing.
        if (clave.IsNull() || !claves::Coincide(tPassword->text(), clave.Text())) {
            MsgBox(QStringLiteral("Password Incorrecto"), MsgStyle::Exclamation);
            return;
        }
        guardada = clave.Text();
        abrir = true;
    });
    // Anything that went wrong here ends the handler without a message.
    Err.Clear();
    entrando_ = false;
    if (!abrir)
        return;
    const QString ahora = RenovarClave(textoSeleccionado(lstUsuarios), guardada, tPassword->text());
    gPasswordUsu = claves::EsCifrada(ahora) ? ahora : QString();
    gSesionIniciada = true;
    MostrarContenedor();
    EnviarBienvenida();
}

void fSplash::MostrarContenedor()
{
    // The main window shows before this one closes: closing the last
    // window would end the program.
    frmContenedor& m = Ventana<frmContenedor>();
    // The whole screen also where no window manager maximises windows.
    if (const QScreen* sc = screen())
        m.setGeometry(sc->availableGeometry());
    m.showMaximized();
    m.activateWindow();
    CerrarVentana(this);
}

void fSplash::EnviarBienvenida()
{
    const QString texto = QChar(12) + QStringLiteral("Facturación Central") + QString(12, QLatin1Char(' '))
                          + QStringLiteral("Bienvenido");
    // Told here, right after the port was typed, rather than at the first
    // sale with a customer waiting.
    serialport::PortKind kind;
    serialport::WriteSerial(DispositivoDe(Aparato::Visor), serialport::SingleByte(texto), 9600, 8, &kind);
    AvisarPuerto(Aparato::Visor, kind);
}

void fSplash::bSalir_Click() { CerrarVentana(this); }
