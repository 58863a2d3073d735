/*
 * Main window holding an MDI workspace, the menus and a toolbar, plus a process-wide registry of
 * named openers. The constructor registers the workspace with ventanas and gives every menu action
 * an objectName. agregar wires four names to local handlers and every other name to Abrir, which
 * looks the name up among openers stored by RegistrarAbridor. Toolbar keys are translated to item
 * names and trigger those actions, so toolbar and menu share one path. Closing the window asks for
 * confirmation through closeEvent and MDIForm_Unload, and PaginaAyuda looks for the help file near
 * the program.
 */
#include "frmContenedor.h"

#include "AppPath.h"
#include "Shell.h"
#include "Toolbar.h"
#include "fAcercaDe.h"
#include "mVentanas.h"
#include "msgbox.h"
#include "vbrt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMdiArea>
#include <QMenuBar>
#include <QStyle>
#include <QUrl>

namespace {
// Uses the theme icon when the desktop provides one, otherwise the style's standard pixmap.
QIcon icono(const char* tema, QStyle::StandardPixmap respaldo)
{
    return QIcon::fromTheme(QLatin1String(tema), QApplication::style()->standardIcon(respaldo));
}
}  // namespace

namespace {
QHash<QString, std::function<void()>>& abridores()
{
    // A function-local static exists from its first use, so openers can be registered before the
    // main window is built.
    static QHash<QString, std::function<void()>> a;
    return a;
}
}  // namespace

void RegistrarAbridor(const QString& nombre, std::function<void()> abrir)
{
    // insert replaces any opener already held under the same name; an empty function removes the
    // name instead.
    if (abrir)
        abridores().insert(nombre, std::move(abrir));
    else
        abridores().remove(nombre);
}

bool Abrir(const QString& nombre)
{
    // A copy: the opener may register itself again while it runs.
    const std::function<void()> f = abridores().value(nombre);
    // An unknown name yields a default-constructed, empty function, so the result is false and
    // nothing runs.
    if (!f)
        return false;
    f();
    return true;
}

QUrl PaginaAyuda()
{
    QDir d(AppPath());
    // Checks the program's folder and up to three folders above it. For a program in /a/b/c/bin it
    // looks in bin, c, b and a, and stops early when cdUp fails at the root.
    for (int i = 0; i < 4; ++i) {
        const QString ayuda = d.filePath(kAyuda);
        if (QFileInfo::exists(ayuda))
            return QUrl::fromLocalFile(ayuda);
        if (!d.cdUp())
            break;
    }
    // An empty URL is what enlinea_Click takes to mean the file is missing.
    return QUrl();
}

frmContenedor::frmContenedor(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmContenedor"));
    setWindowTitle(QStringLiteral("Tarvik 1.0 BETA"));

    workspace_ = new QMdiArea(this);
    workspace_->setObjectName(QStringLiteral("workspace"));
    workspace_->setBackground(QApplication::palette().brush(QPalette::Dark));
    workspace_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    workspace_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(workspace_);
    // Hands the workspace to ventanas for child windows; the destructor clears it only if it is
    // still this one.
    ventanas::setWorkspace(workspace_);

    // Each first-level menu gets an objectName so menu() can find it.
    auto primer = [this](const char* nombre, const QString& caption) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(QLatin1String(nombre));
        return m;
    };
    // Alt and the underlined letter open a menu; inside it, the letter
    // chooses the item. The menus' letters are none that a child window
    // uses (its own "&Archivo" and "Ay&uda", the line buttons' letters):
    // a letter held twice in one window would only alternate between them.
    QMenu* archivo = primer("archivo", QStringLiteral("Archi&vo"));
    agregar(archivo, "salir", QStringLiteral("&Salir"));
    QMenu* adm = primer("adm", QStringLiteral("Ad&ministrar"));
    agregar(adm, "articulos", QStringLiteral("&Artículos"));
    agregar(adm, "clientes", QStringLiteral("&Clientes"));
    agregar(adm, "proveedores", QStringLiteral("&Proveedores"));
    QMenu* fac = primer("fac", QStringLiteral("&Facturas"));
    agregar(fac, "compra", QStringLiteral("&Compra"));
    agregar(fac, "venta", QStringLiteral("&Venta"));
    agregar(fac, "cobrar", QStringLiteral("Por c&obrar"));
    agregar(fac, "pagar", QStringLiteral("Por &pagar"));
    QMenu* reports = primer("reports", QStringLiteral("&Reportes"));
    agregar(reports, "rep_ventas", QStringLiteral("&Ventas"));
    agregar(reports, "rep_compras", QStringLiteral("&Compras"));
    agregar(reports, "rep_itbis", QStringLiteral("&Impuestos"));
    QMenu* tools = primer("tools", QStringLiteral("&Herramientas"));
    agregar(tools, "calc", QStringLiteral("&Calculadora"));
    QMenu* config = primer("config", QStringLiteral("&Configuración"));
    agregar(config, "params", QStringLiteral("&Parametros"));
    QMenu* ayuda = primer("ayuda", QStringLiteral("A&yuda"));
    agregar(ayuda, "enlinea", QStringLiteral("&Ayuda en línea"));
    agregar(ayuda, "sobre", QStringLiteral("A&cerca de Tarvik"));

    // The toolbar keys differ from item names in two cases: "ventas" maps to the item "venta" and
    // "config" to "params".
    Toolbar1 = new Toolbar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setWindowTitle(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(32, 32));
    Toolbar1->addButton(QStringLiteral("clientes"), QStringLiteral("Clientes"), icono("system-users", QStyle::SP_DirHomeIcon));
    Toolbar1->addButton(QStringLiteral("articulos"), QStringLiteral("Artículos"),
                        icono("package-x-generic", QStyle::SP_FileDialogDetailedView));
    Toolbar1->addButton(QStringLiteral("ventas"), QStringLiteral("Venta"), icono("accessories-text-editor", QStyle::SP_FileIcon));
    Toolbar1->addButton(QStringLiteral("config"), QStringLiteral("Configuración"),
                        icono("preferences-system", QStyle::SP_FileDialogInfoView));
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    connect(Toolbar1, &Toolbar::buttonClick, this, &frmContenedor::Toolbar1_ButtonClick);
}

frmContenedor::~frmContenedor()
{
    // Clears the shared workspace only if it still points to this window's area, leaving any other
    // registered area in place.
    if (ventanas::workspace() == workspace_)
        ventanas::setWorkspace(nullptr);
}

QAction* frmContenedor::agregar(QMenu* m, const char* nombre, const QString& caption)
{
    QAction* a = m->addAction(caption);
    const QString n = QLatin1String(nombre);
    a->setObjectName(n);
    // salir, calc, enlinea and sobre go to local handlers. Any other name calls Abrir, whose
    // result is ignored, so an item with no opener does nothing.
    if (n == QLatin1String("salir"))
        connect(a, &QAction::triggered, this, &frmContenedor::salir_Click);
    else if (n == QLatin1String("calc"))
        connect(a, &QAction::triggered, this, &frmContenedor::calc_Click);
    else if (n == QLatin1String("enlinea"))
        connect(a, &QAction::triggered, this, &frmContenedor::enlinea_Click);
    else if (n == QLatin1String("sobre"))
        connect(a, &QAction::triggered, this, &frmContenedor::sobre_Click);
    else
        connect(a, &QAction::triggered, this, [n] { Abrir(n); });
    return a;
}

QAction* frmContenedor::item(const QString& nombre) const
{
    // findChildren searches all descendants by objectName. Actions that carry a submenu are
    // skipped so only a leaf item is returned, the first match wins, and nullptr means none.
    for (QAction* a : findChildren<QAction*>(nombre))
        if (!a->menu())
            return a;
    return nullptr;
}

// Returns the first QMenu of that name found among descendants, or null.
QMenu* frmContenedor::menu(const QString& nombre) const { return findChild<QMenu*>(nombre); }

// close() goes through closeEvent, so leaving from the menu also asks for confirmation.
void frmContenedor::salir_Click() { close(); }

void frmContenedor::calc_Click() { shell::StartCalculator(); }

// There is no help on the web: the shop gets its guide or is told why not.
void frmContenedor::enlinea_Click()
{
    const QUrl ayuda = PaginaAyuda();
    // Two failures get two messages: an empty URL means no file was found, and a false OpenUrl
    // means no program could show it.
    if (ayuda.isEmpty())
        MsgBox(QStringLiteral("No se encontró la ayuda: el archivo ") + kAyuda + QStringLiteral(" no está junto al programa."),
               MsgStyle::Exclamation);
    else if (!shell::OpenUrl(ayuda))
        MsgBox(QStringLiteral("No se pudo abrir la ayuda ") + ayuda.toLocalFile()
                   + QStringLiteral(": no hay un programa instalado para mostrarla."),
               MsgStyle::Exclamation);
}

void frmContenedor::sobre_Click() { fAcercaDe::Mostrar(this, true); }

void frmContenedor::Toolbar1_ButtonClick(const QString& key)
{
    // Keys other than the four known ones leave itemDe null and do nothing.
    const char* itemDe = nullptr;
    if (key == QLatin1String("clientes"))
        itemDe = "clientes";
    else if (key == QLatin1String("articulos"))
        itemDe = "articulos";
    else if (key == QLatin1String("ventas"))
        itemDe = "venta";
    else if (key == QLatin1String("config"))
        itemDe = "params";
    if (!itemDe)
        return;
    // Triggering the action runs whatever is connected to it, including Abrir for registered
    // names.
    if (QAction* a = item(QLatin1String(itemDe)))
        a->trigger();
}

void frmContenedor::MDIForm_Unload(bool& cancel)
{
    if (MsgBox(QStringLiteral("Está Seguro?"), MsgStyle::Question) == MsgResult::Yes) {
        EndProgram(0);
        // cancel is set to false only after EndProgram(0), so if that call returns, closeEvent
        // accepts the close.
        cancel = false;
        return;
    }
    cancel = true;
}

void frmContenedor::closeEvent(QCloseEvent* e)
{
    // cancel starts false and MDIForm_Unload decides it; true makes the event ignored and keeps
    // the window open.
    bool cancel = false;
    MDIForm_Unload(cancel);
    if (cancel)
        e->ignore();
    else
        e->accept();
}
