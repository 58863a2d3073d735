// The main window, its menus and toolbar, the about box
// and the button panel (the article list it opens reads the store).
#include "AppPath.h"
#include "Shell.h"
#include "TestStore.h"
#include "Toolbar.h"
#include "fAcercaDe.h"
#include "fAdmArt.h"
#include "fAdmCompras.h"
#include "fAdmTerceros.h"
#include "fAdmVentas.h"
#include "fBuscarArticulos.h"
#include "fBuscarClientes.h"
#include "fBuscarProveedores.h"
#include "fCompras.h"
#include "fFact_xCobrar.h"
#include "fFact_xPagar.h"
#include "fKardex.h"
#include "fMenu.h"
#include "fVentas.h"
#include "frmContenedor.h"
#include "mCatalogos.h"
#include "mVentanas.h"
#include "msgbox.h"
#include "vbrt.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QStyleOptionTitleBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// A child window that counts its close handler.
class Hija : public QWidget {
public:
    // Static, so one count covers every instance; init sets it back to zero before each test.
    static inline int closes = 0;
protected:
    // Counts each call before handing the event on, so a test can tell whether the handler ran at
    // all.
    void closeEvent(QCloseEvent* e) override
    {
        ++closes;
        QWidget::closeEvent(e);
    }
};

// Writes a two-line shell script under that name and lets only its owner read, write and run it,
// so a program search over the folder finds it. A failed open records the failure and returns from
// this helper only, not from the calling test.
void programa(const QString& folder, const QString& name)
{
    QFile f(folder + "/" + name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A caption as shown: its access key marked by "&" is only underlined.
QString visible(QString caption) { return caption.remove(QLatin1Char('&')); }

// The access key of a caption, lower case; none when it has no "&".
QChar letra(const QString& caption)
{
    // For "&Archivo" the index is 0 and the result is 'a'; a "&" that ends the caption gives a
    // null QChar, the same as having no "&".
    const int i = caption.indexOf(QLatin1Char('&'));
    return i >= 0 && i + 1 < caption.size() ? caption.at(i + 1).toLower() : QChar();
}

// The access keys a window answers to while it is the active child: its
// buttons, its own menu bar, its frames and the labels that lead to a box.
QSet<QChar> letrasDe(QWidget* w)
{
    QSet<QChar> out;
    auto anotar = [&out](const QString& caption) {
        if (const QChar c = letra(caption); !c.isNull())
            out.insert(c);
    };
    // findChildren searches the whole tree, so buttons nested inside frames and panels count too.
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        anotar(b->text());
    for (QMenuBar* m : w->findChildren<QMenuBar*>())
        for (QAction* a : m->actions())
            anotar(a->text());
    for (QGroupBox* g : w->findChildren<QGroupBox*>())
        anotar(g->title());
    // A label's letter only moves focus when it has a buddy, so labels without one take no key and
    // are skipped.
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->buddy())
            anotar(l->text());
    return out;
}

}  // namespace

// Registered with QDesktopServices as the handler for file URLs, so opening a page is recorded
// here instead of starting a viewer; the slot name "open" is passed as text, so renaming it breaks
// the handler.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// Each test starts from init, which opens a fresh store and shows the main window maximized, and
// ends in cleanup, which clears the openers, hooks and paths again so no test sees another's
// settings.
class TstContenedor : public QObject {
    Q_OBJECT
    teststore::Target t_;
    // The main window built in init; cleanup deletes it and sets this back to null.
    frmContenedor* m_ = nullptr;
    // The exit codes the end-program hook receives, recorded instead of ending the test process.
    QList<int> ends_;
    // The opener names that espia saw fired since init, in the order they fired.
    QStringList opened_;
    // One temporary folder for the whole object, so scripts and files written by one test remain
    // there for the later ones.
    QTemporaryDir dir_;

    // Replaces the opener registered under nombre with one that only records the name, so a test
    // learns which window would open without building it; cleanup resets these names to empty
    // openers.
    void espia(const QString& nombre)
    {
        RegistrarAbridor(nombre, [this, nombre] { opened_ << nombre; });
    }

private slots:
    void init()
    {
        ends_.clear();
        opened_.clear();
        Hija::closes = 0;
        // Installed before the window exists, so any message box shown while building it is
        // captured instead of blocking.
        msgtest::install();
        // Ending the program only records the code, so a "Yes" to the closing question leaves the
        // test process running.
        SetEndProgramHook([this](int code) { ends_ << code; });
        t_ = teststore::openFresh();
        // When the store could not be opened, the window is not built and m_ stays null.
        if (QTest::currentTestFailed())
            return;
        m_ = &Ventana<frmContenedor>();
        m_->showMaximized();
        // The window must be exposed before focus, activation and grabbing its pixels behave as on
        // a real screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_));
    }
    void cleanup()
    {
        // Each name espia or RegistrarMenusCatalogos may have set gets an empty opener back.
        for (const char* n : {"articulos", "clientes", "proveedores", "kardex", "venta", "params", "compra"})
            RegistrarAbridor(n, {});
        // Both windows are deleted so the next test's Ventana call builds them afresh rather than
        // reusing changed ones.
        delete VentanaAbierta<fMenu>();
        delete VentanaAbierta<frmContenedor>();
        m_ = nullptr;
        shell::SetSearchPathForTest({});
        shell::SetStarterForTest({});
        SetAppPath(QString());
        msgtest::uninstall();
        SetEndProgramHook(nullptr);
    }

    // Each entry of items is objectName=caption with its "&" removed, listed in menu order.
    void menus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("items");  // name=caption, in order
        QTest::newRow("archivo") << "archivo" << "Archivo" << QStringList{"salir=Salir"};
        QTest::newRow("adm") << "adm" << "Administrar"
                             << QStringList{"articulos=Artículos", "clientes=Clientes", "proveedores=Proveedores"};
        QTest::newRow("fac") << "fac" << "Facturas"
                             << QStringList{"compra=Compra", "venta=Venta", "cobrar=Por cobrar", "pagar=Por pagar"};
        QTest::newRow("reports") << "reports" << "Reportes"
                                 << QStringList{"rep_ventas=Ventas", "rep_compras=Compras", "rep_itbis=Impuestos"};
        QTest::newRow("tools") << "tools" << "Herramientas" << QStringList{"calc=Calculadora"};
        QTest::newRow("config") << "config" << "Configuración" << QStringList{"params=Parametros"};
        QTest::newRow("ayuda") << "ayuda" << "Ayuda" << QStringList{"enlinea=Ayuda en línea", "sobre=Acerca de Tarvik"};
    }
    // The whole list is compared, so an extra, missing or reordered item fails as well as a wrong
    // caption.
    void menus()
    {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QStringList, items);
        QMenu* mm = m_->menu(menu);
        QVERIFY(mm);
        QCOMPARE(visible(mm->title()), caption);
        QStringList shown;
        for (QAction* a : mm->actions())
            shown << a->objectName() + "=" + visible(a->text());
        QCOMPARE(shown, items);
    }

    // Each menu and each item has a letter of its own, and no child window
    // answers to a menu's letter: with a list or an invoice window active,
    // Alt and the letter open that menu every time it is pressed.
    void teclasDeAcceso()
    {
        QSet<QChar> menus;
        for (QAction* a : m_->menuBar()->actions()) {
            const QChar c = letra(a->text());
            // A menu's letter must differ from every other menu's; an item's letter need only
            // differ within its own menu.
            QVERIFY2(!c.isNull() && !menus.contains(c), qPrintable(a->text()));
            menus.insert(c);
            QSet<QChar> items;
            for (QAction* i : a->menu()->actions()) {
                const QChar ci = letra(i->text());
                QVERIFY2(!ci.isNull() && !items.contains(ci), qPrintable(i->text()));
                items.insert(ci);
            }
        }
        // Seven menus, one letter each, all distinct after the checks above.
        QCOMPARE(menus.size(), 7);

        gCodigoEmp = "1";
        // Every list, invoice, stock card and search window is built here, open or not, so its
        // letters can be read.
        const QList<QWidget*> hijas{&Ventana<fAdmArt>(),           &Ventana<fAdmCli>(),          &Ventana<fAdmProv>(),
                                    &Ventana<fAdmVentas>(),        &Ventana<fAdmCompras>(),      &Ventana<fVentas>(),
                                    &Ventana<fCompras>(),          &Ventana<fFact_xCobrar>(),    &Ventana<fFact_xPagar>(),
                                    &Ventana<fKardex>(),           &Ventana<fBuscarArticulos>(), &Ventana<fBuscarClientes>(),
                                    &Ventana<fBuscarProveedores>()};
        // Any letter shared with a menu would let the child window take Alt and that letter before
        // the menu bar does.
        for (QWidget* h : hijas)
            QVERIFY2(!letrasDe(h).intersects(menus), qPrintable(h->objectName()));
        // The letters the lists' own menus and the line buttons hold.
        QVERIFY(letrasDe(&Ventana<fAdmArt>()).contains(QChar('a')));
        QVERIFY(letrasDe(&Ventana<fVentas>()).contains(QChar('d')));

        // Alt and the letter from the box foco (the main window when null);
        // Escape closes the menu and leaves the menu bar.
        auto abre = [this](QWidget* foco, int veces) {
            // Presses each menu's letter veces times; a second press checks that the menu opens
            // again after Escape closed it.
            for (QAction* a : m_->menuBar()->actions())
                for (int vez = 0; vez < veces; ++vez) {
                    // The offscreen platform leaves the closed menu active.
                    QVERIFY(!QApplication::activePopupWidget());
                    m_->activateWindow();
                    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(m_));
                    if (foco) {
                        foco->setFocus();
                        QTRY_COMPARE(QApplication::focusWidget(), foco);
                    }
                    // Qt key codes for letters are the uppercase character codes, so the letter
                    // 'a' becomes 'A', which is Qt::Key_A.
                    QTest::keyClick(foco ? foco : m_, Qt::Key(letra(a->text()).toUpper().unicode()), Qt::AltModifier);
                    // The popup that opened must be exactly that menu, not a menu of the child
                    // window or nothing.
                    QWidget* abierto = QApplication::activePopupWidget();
                    QVERIFY2(abierto == a->menu(),
                             qPrintable(
                                 QString("%1: %2, %3").arg(foco ? foco->window()->objectName() : "-", visible(a->text())).arg(vez)));
                    QTest::keyClick(abierto, Qt::Key_Escape);
                    QTest::keyClick(m_->menuBar(), Qt::Key_Escape);
                }
        };
        m_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_));
        // One list window and one invoice window, each made the active child of the workspace.
        for (QWidget* h : {static_cast<QWidget*>(&Ventana<fAdmArt>()), static_cast<QWidget*>(&Ventana<fVentas>())}) {
            MostrarHija(h);
            QApplication::processEvents();
            QCOMPARE(m_->workspace()->activeSubWindow()->widget(), h);
            // Takes the first visible, enabled and editable box, so the key is sent from where a
            // clerk would be typing.
            QLineEdit* caja = nullptr;
            for (QLineEdit* e : h->findChildren<QLineEdit*>())
                if (!caja && e->isVisible() && e->isEnabled() && !e->isReadOnly())
                    caja = e;
            QVERIFY(caja);
            abre(caja, 2);
        }
        // With every child closed, the same keys are tried once more with the main window itself
        // as the target.
        m_->workspace()->closeAllSubWindows();
        QApplication::processEvents();
        abre(nullptr, 1);
    }

    void windowAndMenuOrder()
    {
        QCOMPARE(m_->windowTitle(), QString("Tarvik 1.0 BETA"));
        QVERIFY(m_->isMaximized());
        // The same workspace object that other windows open into, so children land in this main
        // window.
        QCOMPARE(ventanas::workspace(), m_->workspace());
        QStringList order;
        for (QAction* a : m_->menuBar()->actions())
            order << a->menu()->objectName();
        QCOMPARE(order, QStringList({"archivo", "adm", "fac", "reports", "tools", "config", "ayuda"}));
    }

    void toolbarKeys()
    {
        Toolbar* tb = m_->findChild<Toolbar*>("Toolbar1");
        QVERIFY(tb);
        // Toolbar keys and opener names differ: the "ventas" key opens "venta" and "config" opens
        // "params", as the spy order shows.
        QCOMPARE(tb->keys(), QStringList({"clientes", "articulos", "ventas", "config"}));
        QStringList texts;
        for (const QString& k : tb->keys()) {
            texts << tb->button(k)->text();
            // Every button has an icon as well as its caption.
            QVERIFY(!tb->button(k)->icon().isNull());
        }
        QCOMPARE(texts, QStringList({"Clientes", "Artículos", "Venta", "Configuración"}));

        for (const char* n : {"clientes", "articulos", "venta", "params"})
            espia(n);
        for (const QString& k : tb->keys())
            tb->button(k)->trigger();
        QCOMPARE(opened_, QStringList({"clientes", "articulos", "venta", "params"}));
        opened_.clear();
        // Keys are compared exactly.
        for (const char* k : {"Clientes", "articulos ", "venta", "params", ""})
            m_->Toolbar1_ButtonClick(k);
        QVERIFY(opened_.isEmpty());
    }

    void itemsWithoutWindowDoNothing()
    {
        // No openers are registered for these names in this test, so triggering them must show no
        // message, no child window and no modal dialog.
        for (const char* n : {"compra", "venta", "cobrar", "pagar", "rep_ventas", "rep_compras", "rep_itbis", "params"})
            m_->item(n)->trigger();
        QVERIFY(msgtest::calls().isEmpty());
        QVERIFY(m_->workspace()->subWindowList().isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void articulosTwiceGivesOneWindow()
    {
        // Registers the openers for the catalog lists, so the menu items build real windows here.
        RegistrarMenusCatalogos();
        m_->item("articulos")->trigger();
        fAdmArt* lista = VentanaAbierta<fAdmArt>();
        QVERIFY(lista);
        m_->item("clientes")->trigger();
        QVERIFY(VentanaAbierta<fAdmCli>());
        // The toolbar button and a second menu trigger both reach the list that is already open.
        m_->findChild<Toolbar*>("Toolbar1")->button("articulos")->trigger();
        m_->item("articulos")->trigger();
        QCOMPARE(VentanaAbierta<fAdmArt>(), lista);
        // Counts subwindows holding that list; two would mean the second trigger built a new one.
        int listas = 0;
        for (QMdiSubWindow* s : m_->workspace()->subWindowList())
            listas += s->widget() == lista;
        QCOMPARE(listas, 1);
        // Two windows: the article list and the client list opened between the triggers.
        QCOMPARE(m_->workspace()->subWindowList().size(), 2);
        QVERIFY(m_->workspace()->activeSubWindow());
        QCOMPARE(m_->workspace()->activeSubWindow()->widget(), lista);  // brought to the front
    }

    // The stock card opens the article list through the main window's
    // openers, as the menu does: the same list, brought to the front.
    void kardexOpensTheArticleList()
    {
        RegistrarMenusCatalogos();
        QVERIFY(Abrir("kardex"));
        auto* kardex = VentanaAbierta<fKardex>();
        QVERIFY(kardex);
        // Opening the stock card does not open the article list on its own.
        QVERIFY(!VentanaAbierta<fAdmArt>());
        auto* articulos = kardex->findChild<QAction*>("mnuAbrirfAdmArt");
        QVERIFY(articulos);
        articulos->trigger();
        fAdmArt* lista = VentanaAbierta<fAdmArt>();
        QVERIFY(lista);
        QCOMPARE(m_->workspace()->activeSubWindow()->widget(), lista);
        // After the stock card comes to the front again, the same action must bring the existing
        // list back ahead of it.
        Abrir("kardex");
        articulos->trigger();
        QCOMPARE(VentanaAbierta<fAdmArt>(), lista);
        QCOMPARE(m_->workspace()->activeSubWindow()->widget(), lista);
    }

    void closingAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("No, close box") << false << false;
        QTest::newRow("No, Salir") << false << true;
        QTest::newRow("Yes, close box") << true << false;
        QTest::newRow("Yes, Salir") << true << true;
    }
    void closingAsks()
    {
        QFETCH(bool, yes);
        QFETCH(bool, byMenu);
        // Every message box gets this answer, so one row tests "Yes" and another "No" with the
        // same code.
        msgtest::install([yes](const msgtest::Call&) { return yes ? MsgResult::Yes : MsgResult::No; });
        auto* hija = new Hija;
        MostrarHija(hija);
        QMdiSubWindow* sub = m_->workspace()->subWindowList().value(0);
        QVERIFY(sub);
        sub->resize(300, 200);
        // Kept to check that answering "No" leaves the child window where it was and the same
        // size.
        const QRect where = sub->geometry();
        if (byMenu)
            m_->item("salir")->trigger();
        else
            m_->close();
        QCOMPARE(msgtest::texts(), QStringList{"Está Seguro?"});
        QCOMPARE(msgtest::calls()[0].style, MsgStyle::Question);
        QCOMPARE(Hija::closes, 0);  // no child's close handler runs either way
        if (yes) {
            // "Yes" ends the program with code 0, which the hook records instead.
            QCOMPARE(ends_, QList<int>{0});
        } else {
            QVERIFY(ends_.isEmpty());
            QVERIFY(m_->isVisible());
            QCOMPARE(m_->workspace()->subWindowList().size(), 1);
            QVERIFY(hija->isVisible());
            QCOMPARE(sub->geometry(), where);
        }
    }

    void aboutBox()
    {
        shell::SetSearchPathForTest({dir_.path()});  // no system-information program there
        QStringList seen;
        // Runs once the dialog's own event loop is turning, because the trigger below blocks until
        // the dialog closes.
        QTimer::singleShot(0, [&] {
            auto* a = qobject_cast<fAcercaDe*>(QApplication::activeModalWidget());
            if (!a) {
                // A box that is not modal is recorded as such, so the comparison below fails and
                // shows why.
                seen << "not modal";
                return;
            }
            seen << a->windowTitle();
            for (int i = 0; i < 3; ++i)
                seen << a->findChild<QLabel*>(QString("lblAcercaDe%1").arg(i))->text();
            seen << a->findChild<QPushButton*>("cmdOK")->text() << a->findChild<QPushButton*>("cmdSysInfo")->text();
            // "1" when the dialog's parent is the main window.
            seen << QString::number(a->parentWidget() == m_);
            // No system-information program is on the search path, so this click yields the
            // message checked below.
            a->findChild<QPushButton*>("cmdSysInfo")->click();
            QTest::keyClick(a, Qt::Key_Escape);  // presses Aceptar
        });
        m_->item("sobre")->trigger();  // returns once the box has closed
        QCOMPARE(seen, QStringList({"Acerca de Tarvik", "Tarvik 1.0 beta ", "Software para la Administración de Negocios", "",
                                    "Aceptar", "&Info. del sistema...", "1"}));
        QCOMPARE(msgtest::texts(), QStringList{"La información del sistema no está disponible en este momento"});
        QCOMPARE(msgtest::calls()[0].style, MsgStyle::Plain);
        QVERIFY(!VentanaAbierta<fAcercaDe>());
    }

    void programsStartedFromTheMenus()
    {
        // Three empty scripts stand in for the programs the menus look for in that folder.
        programa(dir_.path(), "xcalc");
        programa(dir_.path(), "kcalc");
        programa(dir_.path(), "hardinfo");
        shell::SetSearchPathForTest({dir_.path()});
        QStringList started;
        // Records the started program's file name and reports success, so nothing actually runs.
        shell::SetStarterForTest([&](const QString& p, const QStringList&) {
            started << QFileInfo(p).fileName();
            return true;
        });
        m_->item("calc")->trigger();
        QCOMPARE(started, QStringList{"kcalc"});  // the first of the list found

        // The dialog built directly; its system-information button looks for its program on the
        // same path.
        fAcercaDe a;
        a.cmdSysInfo->click();
        QCOMPARE(started, QStringList({"kcalc", "hardinfo"}));
        QVERIFY(msgtest::calls().isEmpty());

        // No calculator on the machine: nothing happens, nothing is said.
        shell::SetSearchPathForTest({dir_.path() + "/none"});
        m_->item("calc")->trigger();
        QCOMPARE(started.size(), 2);
        QVERIFY(msgtest::calls().isEmpty());
    }

    // Help is the Spanish guide installed beside the program (or kept above
    // its build folder); without one, or without a program to show it, the
    // clerk is told why nothing opens.
    void helpPage()
    {
        // An empty guide placed two folders above the program's folder, where the help lookup also
        // searches.
        QFile readme(dir_.path() + "/Ayuda.html");
        QVERIFY(readme.open(QIODevice::WriteOnly));
        readme.close();
        QDir().mkpath(dir_.path() + "/build/app");
        SetAppPath(dir_.path() + "/build/app");
        UrlCatcher catcher;
        // Opening file URLs now calls catcher.open instead of a desktop viewer.
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        m_->item("enlinea")->trigger();
        // With the program at "/", no guide is found, so the second trigger shows the message
        // instead of opening a page.
        SetAppPath("/");
        m_->item("enlinea")->trigger();
        QDesktopServices::unsetUrlHandler("file");
        // Only the first trigger reached the handler.
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(dir_.path() + "/Ayuda.html")});
        QCOMPARE(msgtest::texts(),
                 QStringList{QString::fromUtf8("No se encontró la ayuda: el archivo Ayuda.html no está junto al programa.")});
        QCOMPARE(msgtest::calls()[0].style, MsgStyle::Exclamation);
    }

    // The build puts the guide beside the program, where "Ayuda en línea"
    // finds it: a page in Spanish that walks through a clerk's and an
    // owner's day, the server store and what the program does not do.
    void helpInstalledBesideTheProgram()
    {
        // The folder of the file whose path the build defines, where the installed guide sits.
        const QString programa = QFileInfo(QStringLiteral(TARVIK_SETUP)).absolutePath();
        SetAppPath(programa);
        QCOMPARE(PaginaAyuda(), QUrl::fromLocalFile(programa + "/Ayuda.html"));
        // Set back so later tests do not find this guide.
        SetAppPath("/");
        QFile f(programa + "/Ayuda.html");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString guia = QString::fromUtf8(f.readAll());
        QVERIFY(guia.contains("<html lang=\"es\">"));
        // Each of these section titles must appear in the guide's text.
        for (const char* parte : {"Entrar por primera vez y cambiar la clave", "Los datos de la empresa", "Los rangos de NCF",
                                  "Los usuarios", "Una venta al contado", "Una venta a crédito", "La ventana del efectivo",
                                  "El recibo, la factura y la impresora", "Los abonos", "Kardex", "Los reportes del período",
                                  "Anular y eliminar facturas", "Trabajar con la base de datos en un servidor",
                                  "Lo que el programa no hace"})
            QVERIFY2(guia.contains(QString::fromUtf8(parte)), parte);
    }

    // The program's icon, not the toolkit's logo, on the main window, on a
    // dialog, and drawn in the title bar of a child window of the workspace.
    void windowsShowTheProgramIcon()
    {
        PonerIconoDelPrograma();
        // Runs even when a check returns early, so later tests start with no application icon.
        const auto sinIcono = qScopeGuard([] { QApplication::setWindowIcon(QIcon()); });
        const QIcon icono = QApplication::windowIcon();
        QVERIFY(!icono.pixmap(16).isNull());
        fAcercaDe a;
        for (QWidget* w : {static_cast<QWidget*>(m_), static_cast<QWidget*>(&a)})
            QCOMPARE(w->windowIcon().cacheKey(), icono.cacheKey());

        MostrarHija(&Ventana<fAdmArt>());
        auto* sub = qobject_cast<QMdiSubWindow*>(Ventana<fAdmArt>().parentWidget());
        QVERIFY(sub);
        QApplication::processEvents();
        // Builds the title bar's style options so the style reports where it draws the system-menu
        // icon.
        QStyleOptionTitleBar opt;
        opt.initFrom(sub);
        opt.titleBarFlags = sub->windowFlags();
        opt.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub));
        const QRect sitio = sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarSysMenu, sub);
        QVERIFY(!sitio.isEmpty());
        // Where the icon is drawn, the pixels are those of the program's icon.
        const QImage dibujado = sub->grab(sitio).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage esperado =
            icono.pixmap(sitio.size(), dibujado.devicePixelRatio()).toImage().convertToFormat(QImage::Format_ARGB32);
        // Centers the expected pixmap in the grabbed area: a 20 by 20 grab and a 16 by 16 pixmap
        // give an offset of (2, 2).
        const QPoint desde((dibujado.width() - esperado.width()) / 2, (dibujado.height() - esperado.height()) / 2);
        int iguales = 0, opacos = 0;
        for (int y = 0; y < esperado.height(); ++y)
            for (int x = 0; x < esperado.width(); ++x) {
                const QColor e = esperado.pixelColor(x, y);
                // Pixels that are not fully opaque blend with the title bar behind them, so they
                // are skipped.
                if (e.alpha() < 255)
                    continue;
                ++opacos;
                const QColor d = dibujado.pixelColor(desde + QPoint(x, y));
                // A pixel matches when its red, green and blue differences add up to less than 30.
                iguales += qAbs(d.red() - e.red()) + qAbs(d.green() - e.green()) + qAbs(d.blue() - e.blue()) < 30;
            }
        QVERIFY(opacos > 0);
        // At least nine in ten opaque pixels must match: 100 opaque pixels need 90 matches.
        QVERIFY2(iguales * 10 >= opacos * 9, qPrintable(QString("%1 of %2 pixels match").arg(iguales).arg(opacos)));
    }

    void buttonPanel()
    {
        fMenu& p = Ventana<fMenu>();
        QCOMPARE(p.windowTitle(), QString("Menú"));
        espia("articulos");
        espia("kardex");
        espia("params");
        // These three buttons fire the "articulos", "kardex" and "params" openers.
        p.findChild<QPushButton*>("bAbrirfAdmArt")->click();
        p.findChild<QPushButton*>("bAbrirfKardex")->click();
        p.findChild<QPushButton*>("bOpciones")->click();
        QCOMPARE(opened_, QStringList({"articulos", "kardex", "params"}));
        // The other opener buttons are only checked to exist.
        for (const char* b : {"bAbrirfAdmCli", "bAbrirfAdmProv", "bAbrirfAdmVentas", "bAbrirfAdmCompras",
                              "bAbrirfFact_xCobrar", "bAbrirfFact_xPagar"})
            QVERIFY2(p.findChild<QPushButton*>(b), b);
        // Answering "No" to the closing question must leave the panel open and the program
        // running.
        msgtest::install([](const msgtest::Call&) { return MsgResult::No; });
        p.show();
        p.findChild<QPushButton*>("bSalir")->click();
        QCOMPARE(msgtest::texts(), QStringList{"Está Seguro?"});
        QVERIFY(p.isVisible());
        QVERIFY(ends_.isEmpty());
    }
};

QTEST_MAIN(TstContenedor)
#include "tst_contenedor.moc"
