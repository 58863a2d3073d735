// The client and supplier lists and their properties windows.
#include "Escritorio.h"
#include "FileDialog.h"
#include "ListView.h"
#include "Prueba.h"
#include "StatusBar.h"
#include "fAdmTerceros.h"
#include "fClientes.h"
#include "fProveedores.h"
#include "mCatalogos.h"
#include "mVblesGlobales.h"
#include "msgbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// These two messages appear in this order whenever a save hits an existing code.
const QString kDuplicado =
    "Error No: 3022 Código o Descripción no pueden ser duplicados, inserte otros datos e intentelo de nuevo o verifique si otro "
    "usuario esta accediendo al registro";
const QString kUpdate = "Error en Update de la Función DatosActualizados en el módulo 'mFunciones'";

// Inserts a party row directly, with identification "ID-" plus the code and a fixed entry date.
// The table and column suffix let the same helper fill PROVEEDORES with "prov".
void cliente(const teststore::Target& t, const QString& codigo, const QString& nombre, const QString& tabla = "CLIENTES",
             const QString& suf = "cli")
{
    // Placeholders are %1 table, %2 suffix, %3 code and %4 name. For example, cliente(t, "10",
    // "DIEZ") inserts ('10', 'DIEZ', 'ID-10', ...) into the `_cli` columns of CLIENTES.
    teststore::execRaw(t, QString("INSERT INTO %1 (codigo_%2, nombre_%2, identificacion_%2, fecha_ingreso_%2) "
                                  "VALUES ('%3', '%4', 'ID-%3', '2024-02-03')")
                              .arg(tabla, suf, codigo, nombre));
}

// `caja` returns a box as a plain widget, for boxes that are not line edits such as the notes box
// txt6. `linea` returns a line edit.
QWidget* caja(QWidget* w, int i) { return fx::hijo<QWidget>(w, QString("txt%1").arg(i)); }
QLineEdit* linea(QWidget* w, int i) { return fx::hijo<QLineEdit>(w, QString("txt%1").arg(i)); }

// The tests that run once on each window.
void clienteYProveedor()
{
    // Shared by the data functions so that each test runs once for clients and once for suppliers.
    QTest::addColumn<bool>("proveedor");
    QTest::newRow("cliente") << false;
    QTest::newRow("proveedor") << true;
}

bool abierto(bool proveedor)
{
    // Lets queued events run first, so windows closed by an earlier click no longer count as open.
    QApplication::processEvents();
    return proveedor ? VentanaAbierta<fProveedores>() != nullptr : VentanaAbierta<fClientes>() != nullptr;
}

}  // namespace

class TstTerceros : public Prueba {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Clears the file dialog responder before the base cleanup. The image test's responder
        // captures that test's locals and must not outlive it.
        CommonDialog::setResponderForTest({});
        Prueba::cleanup();
    }

    void nuevoYPropiedades_data() { clienteYProveedor(); }
    void nuevoYPropiedades()
    {
        QFETCH(bool, proveedor);
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        proveedor ? AbrirAdmProveedores() : AbrirAdmClientes();
        fAdmTerceros* lista = proveedor ? static_cast<fAdmTerceros*>(VentanaAbierta<fAdmProv>())
                                        : static_cast<fAdmTerceros*>(VentanaAbierta<fAdmCli>());
        // The fresh store holds only the generic party, so the list starts with one row.
        QCOMPARE(lista->lvw->count(), 1);  // the generic party
        // cmd0 opens a new record. The mode global becomes 2 here and 1 for properties below.
        fx::hijo<QAbstractButton>(lista, "cmd0")->click();
        QWidget* w = proveedor ? static_cast<QWidget*>(VentanaAbierta<fProveedores>())
                               : static_cast<QWidget*>(VentanaAbierta<fClientes>());
        QVERIFY(w);
        QCOMPARE(proveedor ? gModoProveedores : gModoClientes, 2);
        // The entry date box starts with today's date.
        QCOMPARE(linea(w, 7)->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        // The identification follows the code while it is typed.
        QTest::keyClicks(linea(w, 0), "4a5'");
        QCOMPARE(linea(w, 0)->text(), QString("45"));
        QCOMPARE(linea(w, 2)->text(), QString("45"));
        linea(w, 2)->clear();
        QTest::keyClicks(linea(w, 2), "x-9");
        // The name is upper-cased and loses its apostrophe: "ana p'erez" becomes "ANA PEREZ".
        QTest::keyClicks(linea(w, 1), "ana p'erez");
        QCOMPARE(linea(w, 1)->text(), QString("ANA PEREZ"));
        auto* notas = fx::hijo<QPlainTextEdit>(w, "txt6");
        QTest::keyClicks(notas, "uno");
        // The notes are stored upper-cased as well, with the line break kept.
        QTest::keyClick(notas, Qt::Key_Return);  // a line break, not a button
        QTest::keyClicks(notas, "dos");
        QVERIFY(abierto(proveedor));
        // Accepting saves without any message and closes the window.
        fx::hijo<QPushButton>(w, "bAceptar")->click();
        QCOMPARE(msgtest::texts(), QStringList());
        QVERIFY(!abierto(proveedor));
        const QString tabla = proveedor ? "PROVEEDORES" : "CLIENTES", suf = proveedor ? "prov" : "cli";
        const auto fila = teststore::queryRaw(
            t, QString("SELECT nombre_%1, identificacion_%1, notas_%1 FROM %2 WHERE codigo_%1 = '45'").arg(suf, tabla));
        QCOMPARE(fila.size(), 1);
        QCOMPARE(fila[0], (QVariantList{"ANA PEREZ", "X-9", "UNO\nDOS"}));
        // Closing the properties window makes the list active again: it
        // reloads.
        QApplication::processEvents();
        QCOMPARE(e.area->activeSubWindow()->widget(), lista);
        QCOMPARE(lista->lvw->count(), 2);

        // Properties shows the stored identification, not the code copy.
        lista->lvw->select(lista->lvw->find("45"));
        // cmd1 opens properties on the selected row, which is the record just saved.
        fx::hijo<QAbstractButton>(lista, "cmd1")->click();
        w = proveedor ? static_cast<QWidget*>(VentanaAbierta<fProveedores>())
                      : static_cast<QWidget*>(VentanaAbierta<fClientes>());
        QCOMPARE(proveedor ? gModoProveedores : gModoClientes, 1);
        QCOMPARE(linea(w, 0)->text(), QString("45"));
        QCOMPARE(linea(w, 2)->text(), QString("X-9"));
        QCOMPARE(BoxText(caja(w, 6)), QString("UNO\nDOS"));
        // A changed phone box reaches the `telefono_` column on saving in edit mode.
        linea(w, 4)->clear();
        QTest::keyClicks(linea(w, 4), "555");
        fx::hijo<QPushButton>(w, "bAceptar")->click();
        QCOMPARE(teststore::scalarRaw(t, QString("SELECT telefono_%1 FROM %2 WHERE codigo_%1 = '45'").arg(suf, tabla)).toString(),
                 QString("555"));
    }

    // An empty code, a date that is none: one message names the box, nothing
    // is stored, the window keeps what was typed. Cleared in an edit, the
    // date stores no date.
    void valorRechazadoNombraSuCaja_data()
    {
        QTest::addColumn<bool>("proveedor");
        QTest::addColumn<int>("caja");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje");
        // All date rejections share this message, so only the code rows differ in text.
        const QString fecha = "El campo «Fecha de ingreso» debe ser una fecha escrita como día/mes/año (por ejemplo 05/12/2024).";
        for (bool proveedor : {false, true}) {
            const char* quien = proveedor ? "proveedor, " : "cliente, ";
            // Empty and all-blank codes get the same rejection.
            QTest::newRow(qPrintable(QString(quien) + "código vacío"))
                << proveedor << 0 << "" << "El campo «Código» no puede quedar vacío.";
            QTest::newRow(qPrintable(QString(quien) + "código en blanco"))
                << proveedor << 0 << "   " << "El campo «Código» no puede quedar vacío.";
            // 30/02/2024 is well formed but names no real day. "AYER" is not a date at all.
            QTest::newRow(qPrintable(QString(quien) + "fecha imposible")) << proveedor << 7 << "30/02/2024" << fecha;
            QTest::newRow(qPrintable(QString(quien) + "texto por fecha")) << proveedor << 7 << "AYER" << fecha;
        }
    }
    void valorRechazadoNombraSuCaja()
    {
        QFETCH(bool, proveedor);
        QFETCH(int, caja);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        fDatosTercero& w = proveedor ? static_cast<fDatosTercero&>(Ventana<fProveedores>())
                                     : static_cast<fDatosTercero&>(Ventana<fClientes>());
        w.Nuevo();
        QTest::keyClicks(linea(&w, 0), "46");
        QTest::keyClicks(linea(&w, 1), "ana");
        // `setText` bypasses the key filtering, so text that typing would strip reaches the save
        // checks.
        linea(&w, caja)->setText(texto);
        w.bAceptar->click();
        QCOMPARE(msgtest::texts(), QStringList{mensaje});
        QCOMPARE(msgtest::calls()[0].style, MsgStyle::Exclamation);
        // Only the generic party is in the table, so the rejected record was not stored.
        QCOMPARE(fx::filas(t, proveedor ? "PROVEEDORES" : "CLIENTES"), 1);  // the generic party alone
        QVERIFY(abierto(proveedor));
        QCOMPARE(linea(&w, caja)->text(), texto);

        // Typed, a date box takes digits and slashes alone.
        linea(&w, 7)->clear();
        // Letters and dashes are dropped while typing, leaving "3/2/2024".
        QTest::keyClicks(linea(&w, 7), "3a/2-/2024");
        QCOMPARE(linea(&w, 7)->text(), QString("3/2/2024"));
        cliente(t, "47", "LUIS", proveedor ? "PROVEEDORES" : "CLIENTES", proveedor ? "prov" : "cli");
        // An existing record is loaded, and its date is cleared before saving. The save raises no
        // message, and the column is stored as NULL.
        w.Editar("47");
        linea(&w, 7)->clear();
        msgtest::clear();
        w.bAceptar->click();
        QCOMPARE(msgtest::texts(), QStringList());
        QVERIFY(teststore::scalarRaw(t, QString("SELECT fecha_ingreso_%1 FROM %2 WHERE codigo_%1 = '47'")
                                            .arg(proveedor ? "prov" : "cli", proveedor ? "PROVEEDORES" : "CLIENTES"))
                    .isNull());
    }

    // Enter closes the client window unsaved and saves the supplier window;
    // Escape cancels both.
    void enterYEscape()
    {
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        fClientes& c = Ventana<fClientes>();
        c.Nuevo();
        QTest::keyClicks(linea(&c, 0), "7");
        // Return in the client name box closes the window without saving, so only the generic
        // client remains.
        QTest::keyClick(linea(&c, 1), Qt::Key_Return);
        QVERIFY(!abierto(false));
        QCOMPARE(fx::filas(t, "CLIENTES"), 1);

        fProveedores& p = Ventana<fProveedores>();
        p.Nuevo();
        QTest::keyClicks(linea(&p, 0), "7");
        // The same key in the supplier window saves the record, raising the table to 2 rows.
        QTest::keyClick(linea(&p, 1), Qt::Key_Return);
        QVERIFY(!abierto(true));
        QCOMPARE(fx::filas(t, "PROVEEDORES"), 2);

        // A second supplier window is opened after the first has closed. Escape closes it without
        // saving.
        fProveedores& p2 = Ventana<fProveedores>();
        p2.Nuevo();
        QTest::keyClicks(linea(&p2, 0), "8");
        QTest::keyClick(linea(&p2, 1), Qt::Key_Escape);
        QVERIFY(!abierto(true));
        QCOMPARE(fx::filas(t, "PROVEEDORES"), 2);
    }

    void codigoRepetidoYCodigoDeOtro()
    {
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        cliente(t, "10", "DIEZ");
        cliente(t, "20", "VEINTE");
        fClientes& c = Ventana<fClientes>();
        c.Nuevo();
        // A new client with an existing code gets the duplicate message and then the update error.
        // The window stays open.
        QTest::keyClicks(linea(&c, 0), "10");
        fx::hijo<QPushButton>(&c, "bAceptar")->click();
        QCOMPARE(msgtest::texts(), (QStringList{kDuplicado, kUpdate}));
        QVERIFY(abierto(false));

        // Edit mode with the code typed over to another stored client.
        msgtest::clear();
        // Editing client 10 and retyping its code to 20 fails the same way. Client 20 keeps its
        // name.
        c.Editar("10");
        linea(&c, 0)->clear();
        QTest::keyClicks(linea(&c, 0), "20");
        fx::hijo<QPushButton>(&c, "bAceptar")->click();
        QCOMPARE(msgtest::texts(), (QStringList{kDuplicado, kUpdate}));
        QVERIFY(abierto(false));
        QCOMPARE(teststore::scalarRaw(t, "SELECT nombre_cli FROM CLIENTES WHERE codigo_cli = '20'").toString(), QString("VEINTE"));
        // No transaction is left open after the failed save.
        QCOMPARE(Conexion().transactionDepth(), 0);
        CerrarVentana(&c);
    }

    // A code typed and then "Propiedades" on the record of that code: the
    // box shows the loaded code and the save goes through.
    void codigoTecleadoYOtroRegistro_data() { clienteYProveedor(); }
    void codigoTecleadoYOtroRegistro()
    {
        QFETCH(bool, proveedor);
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        const QString tabla = proveedor ? "PROVEEDORES" : "CLIENTES", suf = proveedor ? "prov" : "cli";
        cliente(t, "10", "DIEZ", tabla, suf);
        cliente(t, "20", "VEINTE", tabla, suf);
        fDatosTercero& c = proveedor ? static_cast<fDatosTercero&>(Ventana<fProveedores>())
                                     : static_cast<fDatosTercero&>(Ventana<fClientes>());
        c.Editar("10");
        linea(&c, 0)->clear();
        QTest::keyClicks(linea(&c, 0), "20");
        // Loading record 20 over the typed code replaces the edited record. The save then changes
        // only client 20, and 10 keeps "DIEZ".
        c.Editar("20");
        linea(&c, 1)->setText("VEINTIUNO");
        fx::hijo<QPushButton>(&c, "bAceptar")->click();
        QCOMPARE(msgtest::texts(), QStringList());
        QVERIFY(!abierto(proveedor));
        QCOMPARE(teststore::scalarRaw(t, QString("SELECT nombre_%1 FROM %2 WHERE codigo_%1 = '20'").arg(suf, tabla)).toString(),
                 QString("VEINTIUNO"));
        QCOMPARE(teststore::scalarRaw(t, QString("SELECT nombre_%1 FROM %2 WHERE codigo_%1 = '10'").arg(suf, tabla)).toString(),
                 QString("DIEZ"));
    }

    // Tab follows each window's layout.
    void ordenDeTabulacion_data()
    {
        QTest::addColumn<int>("ventana");
        QTest::addColumn<QString>("orden");
        // Both detail windows share one order. The two lists differ only in where cmd3 and cmd5
        // fall.
        const QString datos = "txt7 txt0 txt8 bBuscarImagen txt1 txt2 txt3 txt4 txt5 txt6 bAceptar bCancelar";
        QTest::newRow("cliente") << 0 << datos;
        QTest::newRow("proveedor") << 1 << datos;
        QTest::newRow("lista de clientes") << 2 << "cmd0 cmd1 cmd6 cmd2 cmd5 cmd3 cmd4 tCodigo_cli lvw";
        QTest::newRow("lista de proveedores") << 3 << "cmd0 cmd1 cmd6 cmd2 cmd3 cmd5 cmd4 tCodigo_prov lvw";
    }
    void ordenDeTabulacion()
    {
        QFETCH(int, ventana);
        QFETCH(QString, orden);
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        QWidget* w = nullptr;
        switch (ventana) {
        case 0: w = &Ventana<fClientes>(); break;
        case 1: w = &Ventana<fProveedores>(); break;
        case 2: AbrirAdmClientes(); w = VentanaAbierta<fAdmCli>(); break;
        default: AbrirAdmProveedores(); w = VentanaAbierta<fAdmProv>(); break;
        }
        // The detail windows are put in new-record mode before their order is read.
        if (ventana < 2)
            static_cast<fDatosTercero*>(w)->Nuevo();
        QCOMPARE(fx::ordenDeTab(w), orden.split(' '));
    }

    // The finder's caption carries an access key: shown as a key, not as
    // "&", and it takes the focus to the finder box.
    void teclaDeAccesoDelBuscador()
    {
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        AbrirAdmProveedores();
        fAdmProv* lista = VentanaAbierta<fAdmProv>();
        // The caption's buddy is the finder box, which is why its access key moves the focus
        // there.
        QCOMPARE(lista->lbl->buddy(), static_cast<QWidget*>(lista->tCodigo));
        lista->lvw->setFocus();
        // Alt+N is sent while the list holds the focus, so the focus change comes from the access
        // key alone.
        QTest::keyClick(lista, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lista->tCodigo));
    }

    void borrar()
    {
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        cliente(t, "12", "DOCE");
        // "12" and "0012" are distinct codes, so find must pick the exact one and deletion must
        // touch only it.
        cliente(t, "0012", "CERO DOCE");
        AbrirAdmClientes();
        fAdmCli* lista = VentanaAbierta<fAdmCli>();
        QCOMPARE(lista->lvw->count(), 3);
        lista->lvw->select(lista->lvw->find("0012"));
        // Answering No to the warning about losing invoices and receivables leaves all 3 rows.
        msgtest::install([](const msgtest::Call&) { return MsgResult::No; });
        fx::hijo<QAbstractButton>(lista, "cmd2")->click();
        QCOMPARE(msgtest::texts(),
                 QStringList{"Al eliminar el Cliente también se eliminarán sus Facturas y Cuentas por Cobrar. Está seguro?"});
        QCOMPARE(msgtest::calls()[0].style, MsgStyle::ExclamationQuestion);
        QCOMPARE(fx::filas(t, "CLIENTES"), 3);
        msgtest::install();
        // With the default answer, only "0012" is deleted, and both the list and the status bar
        // drop to 2.
        fx::hijo<QAbstractButton>(lista, "cmd2")->click();
        QCOMPARE(teststore::scalarRaw(t, "SELECT COUNT(*) FROM CLIENTES WHERE codigo_cli = '12'").toInt(), 1);
        QCOMPARE(teststore::scalarRaw(t, "SELECT COUNT(*) FROM CLIENTES WHERE codigo_cli = '0012'").toInt(), 0);
        QCOMPARE(lista->lvw->count(), 2);
        QCOMPARE(lista->sb->text(), QString("2 elemento(s) encontrado(s)"));
    }

    void genericoNoSeBorra_data()
    {
        QTest::addColumn<bool>("proveedor");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("cliente") << false << "El Cliente Genérico no puede ser eliminado: todas las ventas al contado lo utilizan";
        QTest::newRow("proveedor") << true
                                   << "El Proveedor Genérico no puede ser eliminado: todas las compras al contado lo utilizan";
    }
    void genericoNoSeBorra()
    {
        QFETCH(bool, proveedor);
        QFETCH(QString, mensaje);
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        proveedor ? AbrirAdmProveedores() : AbrirAdmClientes();
        fAdmTerceros* lista = proveedor ? static_cast<fAdmTerceros*>(VentanaAbierta<fAdmProv>())
                                        : static_cast<fAdmTerceros*>(VentanaAbierta<fAdmCli>());
        // The list opens with the generic party, code "0", selected. Deleting it is refused with a
        // warning.
        QCOMPARE(lista->lvw->text(lista->lvw->selectedIndex()), QString("0"));
        fx::hijo<QAbstractButton>(lista, "cmd2")->click();
        QCOMPARE(msgtest::texts(), QStringList{mensaje});
        QCOMPARE(msgtest::calls()[0].style, MsgStyle::Exclamation);
        QCOMPARE(fx::filas(t, proveedor ? "PROVEEDORES" : "CLIENTES"), 1);
    }

    void listaVacia()
    {
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        // Even the generic client is removed, so the list opens empty with a blank status bar.
        teststore::execRaw(t, "DELETE FROM CLIENTES");
        bool cuenta = false;
        // The receivables action is replaced by a flag, so calling it can be detected without
        // opening anything. It is reset at the end so later tests get the default.
        fAdmCli::abrirPorCobrar = [&](const QString&) { cuenta = true; };
        AbrirAdmClientes();
        fAdmCli* lista = VentanaAbierta<fAdmCli>();
        QCOMPARE(lista->lvw->count(), 0);
        QCOMPARE(lista->sb->text(), QString());
        // Typing in the finder of an empty list selects nothing, so cmd1, cmd2 and cmd5 each raise
        // a message in turn.
        lista->tCodigo->setText("1");
        for (int i : {1, 2, 5})
            fx::hijo<QAbstractButton>(lista, QString("cmd%1").arg(i))->click();
        QCOMPARE(msgtest::texts(), (QStringList{"No hay elemento seleccionado para efectuar esta acción.",
                                                "Seleccione un elemento de la lista", "Seleccione un elemento de la lista"}));
        QCOMPARE(msgtest::calls()[0].title, QString("Administrador de clientes"));
        QVERIFY(!cuenta);
        QVERIFY(!VentanaAbierta<fClientes>());
        fAdmCli::abrirPorCobrar = {};
    }

    void porCobrarYBuscador()
    {
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        cliente(t, "31", "A");
        // The codes 31, 120 and 12 are chosen so that both "12" and "120" begin with the typed
        // text.
        cliente(t, "120", "B");
        cliente(t, "12", "C");
        QString codigo;
        fAdmCli::abrirPorCobrar = [&](const QString& c) { codigo = c; };
        AbrirAdmClientes();
        fAdmCli* lista = VentanaAbierta<fAdmCli>();
        // Typing selects the row that find gives for "12" without hiding the others: all 3 plus
        // the generic one stay listed.
        lista->tCodigo->setText("12");
        const int i = lista->lvw->selectedIndex();
        QVERIFY(lista->lvw->text(i).startsWith("12"));
        QCOMPARE(i, lista->lvw->find("12"));
        QCOMPARE(lista->lvw->count(), 4);  // found, not filtered
        // cmd5 passes the selected row's code to the receivables action.
        fx::hijo<QAbstractButton>(lista, "cmd5")->click();
        QCOMPARE(codigo, lista->lvw->text(i));
        fAdmCli::abrirPorCobrar = {};
    }

    void imagenCanceladaODefectuosa()
    {
        TESTSTORE_OPEN_FRESH(t);
        QTemporaryDir dir;
        const QString png = dir.filePath("c.png");
        // A small real image is written to a temporary folder, so the label can load it.
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(png));
        fProveedores& p = Ventana<fProveedores>();
        auto* imagen = fx::hijo<QLabel>(&p, "Imagen_prov");
        QString carpeta, respuesta = png;
        // The responder records the folder the dialog starts in and answers with `respuesta`.
        CommonDialog::setResponderForTest([&](const QString& inicial) {
            carpeta = inicial;
            return respuesta;
        });
        fx::hijo<QPushButton>(&p, "bBuscarImagen")->click();
        QVERIFY2(carpeta.endsWith("Imagenes/Proveedores"), qPrintable(carpeta));
        QCOMPARE(linea(&p, 8)->text(), QFileInfo(png).absoluteFilePath());
        const qint64 antes = imagen->pixmap().cacheKey();
        QVERIFY(!imagen->pixmap().isNull());
        // An empty answer stands for a cancelled dialog. The path box keeps the chosen file.
        respuesta.clear();
        fx::hijo<QPushButton>(&p, "bBuscarImagen")->click();
        QCOMPARE(linea(&p, 8)->text(), QFileInfo(png).absoluteFilePath());
        // Pointing the path at a missing file leaves the shown picture unchanged (same cache key)
        // and raises no message.
        linea(&p, 8)->setText(dir.filePath("nada.png"));
        QCOMPARE(imagen->pixmap().cacheKey(), antes);
        QVERIFY(msgtest::calls().isEmpty());
        CerrarVentana(&p);
    }
};

// `QTEST_MAIN` supplies `main`. The moc include is needed for the `Q_OBJECT` class declared in
// this .cpp file.
QTEST_MAIN(TstTerceros)
#include "tst_terceros.moc"
