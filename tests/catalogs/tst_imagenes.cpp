// The picture folders that the set-up makes beside the
// program, and the picture dialogs of the article, client and supplier
// windows, which start in them; Qt's real file dialog is opened and read.
#include "AppPath.h"
#include "FileDialog.h"
#include "Escritorio.h"
#include "Procesos.h"
#include "Prueba.h"
#include "fArticulos.h"
#include "fClientes.h"
#include "fProveedores.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMenu>
#include <QMessageBox>
#include <QTreeView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

using Abridor = std::function<QWidget*()>;

// What the dialog showed on opening, and the box the choice went to.
struct Apertura {
    bool vista = false;
    QString carpeta;
    QString nombre;
};

// Clicks the window's "..." button and hands the file dialog it opens to
// usar, which must close it.
void enElDialogo(QWidget* ventana, const std::function<void(QFileDialog*)>& usar)
{
    int intentos = 0;
    std::function<void()> buscar = [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (d)
            usar(d);
        else if (++intentos < 100)
            QTimer::singleShot(20, buscar);
    };
    QTimer::singleShot(0, buscar);
    fx::hijo<QPushButton>(ventana, "bBuscarImagen")->click();
}

// Reads the file dialog the button opens, then picks the file named (or
// cancels with none).
Apertura abrirDialogo(QWidget* ventana, const QString& elegir = QString())
{
    Apertura a;
    enElDialogo(ventana, [&](QFileDialog* d) {
        a.vista = true;
        a.carpeta = d->directory().absolutePath();
        a.nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        if (elegir.isEmpty()) {
            d->reject();
        } else {
            d->selectFile(elegir);
            static_cast<QDialog*>(d)->accept();  // the dialog's own Open
        }
    });
    return a;
}

// The set-up as run.sh runs it: on a new local store in the program's
// folder, or on the server's store with the program's folder named.
bool prepararTienda(const QString& programa, const teststore::Target& servidor)
{
    QDir().mkpath(programa);
    QStringList args;
    // The server's password from the environment, as scripts give it.
    qputenv("TARVIK_MARIADB_PASSWORD", "");
    if (teststore::mariadb())
        args << "--mariadb"
             << "--host" << teststore::serverHost() << "--port" << QString::number(teststore::serverPort()) << "--user"
             << "root"
             << "--database" << servidor.database << "--imagenes" << programa;
    else
        args << "--sqlite" << QDir(programa).filePath("Inventario.qln");
    bool ok = false;
    const QString salida = procesos::Ejecutar(QStringLiteral(TARVIK_SETUP), args, &ok);
    if (!ok)
        qWarning("%s", qPrintable(salida));
    return ok;
}

}  // namespace

Q_DECLARE_METATYPE(Abridor)

class TstImagenes : public Prueba {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void cleanup()
    {
        SetAppPath(QString());
        Prueba::cleanup();
    }

    // A new shop gets the three folders; a second run keeps what they hold.
    void setupMakesThePictureFolders()
    {
        TESTSTORE_OPEN_FRESH(t);
        const QString programa = dir_.filePath("setup");
        QVERIFY(prepararTienda(programa, t));
        for (const char* sub : {"Articulos", "Clientes", "Proveedores"})
            QVERIFY2(QFileInfo(QDir(programa).filePath(QStringLiteral("Imagenes/") + sub)).isDir(), sub);
        const QString foto = QDir(programa).filePath("Imagenes/Clientes/foto.png");
        QVERIFY(QImage(2, 2, QImage::Format_RGB32).save(foto));
        QVERIFY(prepararTienda(programa, t));
        QVERIFY(QFileInfo::exists(foto));
    }

    // Each window's "..." opens its own folder, with no file name typed, and
    // a file picked there lands in the picture box with its full path.
    void dialogStartsInItsFolder_data()
    {
        columnas<Abridor, QString, int>("abrir", "carpeta", "caja");
        QTest::newRow("article") << Abridor([] { return static_cast<QWidget*>(&Ventana<fArticulos>()); }) << "Articulos" << 12;
        QTest::newRow("client") << Abridor([] { return static_cast<QWidget*>(&Ventana<fClientes>()); }) << "Clientes" << 8;
        QTest::newRow("supplier") << Abridor([] { return static_cast<QWidget*>(&Ventana<fProveedores>()); }) << "Proveedores" << 8;
    }
    void dialogStartsInItsFolder()
    {
        QFETCH(Abridor, abrir);
        QFETCH(QString, carpeta);
        QFETCH(int, caja);
        TESTSTORE_OPEN_FRESH(t);
        const QString programa = dir_.filePath("dialogo");
        QVERIFY(prepararTienda(programa, t));
        SetAppPath(programa);
        const QString imagenes = QDir(programa).filePath("Imagenes/" + carpeta);
        QVERIFY(QImage(2, 2, QImage::Format_RGB32).save(QDir(imagenes).filePath("foto.png")));
        QWidget* w = abrir();
        w->show();
        auto* box = fx::hijo<QLineEdit>(w, QString("txt%1").arg(caja));

        Apertura a = abrirDialogo(w);
        QVERIFY(a.vista);
        QCOMPARE(a.carpeta, QDir(imagenes).absolutePath());
        QCOMPARE(a.nombre, QString());
        QCOMPARE(box->text(), QString());  // cancelled: nothing written

        a = abrirDialogo(w, "foto.png");
        QVERIFY(a.vista);
        QCOMPARE(box->text(), QDir(imagenes).absoluteFilePath("foto.png"));
        QCOMPARE(msgtest::texts(), QStringList());
        CerrarVentana(w);
    }

    // Folders removed after the set-up: the dialog opens in the program's
    // folder, still with no file name typed.
    void missingFolderOpensTheProgramFolder()
    {
        TESTSTORE_OPEN_FRESH(t);
        const QString programa = dir_.filePath("sin-imagenes");
        QVERIFY(QDir().mkpath(programa));
        SetAppPath(programa);
        fArticulos& w = Ventana<fArticulos>();
        w.show();
        const Apertura a = abrirDialogo(&w);
        QVERIFY(a.vista);
        QCOMPARE(a.carpeta, QDir(programa).absolutePath());
        QCOMPARE(a.nombre, QString());
        CerrarVentana(&w);
    }

    // The dialog chooses a file and changes none: on the store itself its
    // context menu offers no rename, delete or new folder, and the actions
    // and keys behind them leave the folder as it was.
    void dialogChangesNoFile()
    {
        TESTSTORE_OPEN_FRESH(t);
        const QString programa = dir_.filePath("solo-lectura");
        QVERIFY(prepararTienda(programa, t));
        SetAppPath(programa);
        // The local store, or with the server's a picture beside the program.
        const QString archivo = QDir(programa).filePath(teststore::mariadb() ? "foto.png" : "Inventario.qln");
        if (teststore::mariadb())
            QVERIFY(QImage(2, 2, QImage::Format_RGB32).save(archivo));
        const auto leer = [&] {
            QFile f(archivo);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray antes = leer();
        const QStringList carpeta = QDir(programa).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        fArticulos& w = Ventana<fArticulos>();
        w.show();

        bool vista = false, soloLectura = false, menu = false;
        QStringList ofrecidas;  // what would change a file, enabled
        // A question about deleting would be answered Yes, as a clerk might.
        QTimer siAtodo;
        QObject::connect(&siAtodo, &QTimer::timeout, [] {
            if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                m->button(QMessageBox::Yes) ? m->button(QMessageBox::Yes)->click() : m->accept();
        });
        siAtodo.start(50);
        enElDialogo(&w, [&](QFileDialog* d) {
            vista = true;
            soloLectura = d->testOption(QFileDialog::ReadOnly);
            d->setDirectory(programa);
            auto* archivos = d->findChild<QFileSystemModel*>();
            auto* lista = d->findChild<QTreeView*>(QStringLiteral("treeView"));
            QModelIndex i;
            for (int n = 0; n < 200 && archivos && lista; ++n) {
                i = d->proxyModel() ? d->proxyModel()->mapFromSource(archivos->index(archivo)) : archivos->index(archivo);
                if (i.isValid() && lista->visualRect(i).isValid())
                    break;
                QTest::qWait(20);
            }
            if (!i.isValid()) {
                d->reject();
                return;
            }
            lista->setCurrentIndex(i);
            QTimer::singleShot(0, [&] {
                if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    menu = true;
                    for (QAction* a : m->actions())
                        if (a->isEnabled() && a->isVisible()
                            && QStringList{"qt_rename_action", "qt_delete_action", "qt_new_folder_action"}.contains(a->objectName()))
                            ofrecidas << a->text();
                    m->close();
                }
            });
            emit lista->customContextMenuRequested(lista->visualRect(i).center());
            QTest::keyClick(lista, Qt::Key_Delete);
            QTest::keyClick(lista, Qt::Key_F2);
            for (QAction* a : d->findChildren<QAction*>())
                if (a->objectName() == "qt_delete_action" || a->objectName() == "qt_new_folder_action")
                    a->trigger();
            d->reject();
        });
        siAtodo.stop();
        CerrarVentana(&w);
        QVERIFY(vista);
        QVERIFY(soloLectura);
        QVERIFY(menu);
        QCOMPARE(ofrecidas, QStringList());
        QCOMPARE(leer(), antes);
        QCOMPARE(QDir(programa).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), carpeta);
    }

    // Qt's own file dialogs, such as the one behind the print dialog's
    // "..." button, open read-only too.
    void dialogosDeQtSoloLectura()
    {
        DialogosDeArchivosSoloLectura();
        bool soloLectura = false;
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                soloLectura = d->testOption(QFileDialog::ReadOnly);
                d->reject();
            }
        });
        QFileDialog::getSaveFileName(nullptr, "Imprimir a un archivo", dir_.path(), QString(), nullptr,
                                     QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
        QVERIFY(soloLectura);
    }
};

QTEST_MAIN(TstImagenes)
#include "tst_imagenes.moc"
