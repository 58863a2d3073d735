// The article window and the article list, driven through their controls.
#include "Escritorio.h"
#include "FileDialog.h"
#include "ListView.h"
#include "Prueba.h"
#include "StatusBar.h"
#include "fAdmArt.h"
#include "fArticulos.h"
#include "fKardex.h"
#include "mCatalogos.h"
#include "mFuncionesCajas.h"
#include "mInventario.h"
#include "msgbox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The two messages a duplicate code shows, in order: the store error and then the update
// routine's.
const QString kDuplicado =
    "Error No: 3022 Código o Descripción no pueden ser duplicados, inserte otros datos e intentelo de nuevo o verifique si otro "
    "usuario esta accediendo al registro";
const QString kUpdate = "Error en Update de la Función DatosActualizados en el módulo 'mFunciones'";

// Boxes are named txt0 to txt17. As the refusal messages show, 0 is the code, 1 the description, 2
// the purchase price, 3 the tax rate, 4 to 6 the sale prices, 7 the quantity, 8 and 9 the stock
// limits, and 11 the entry date.
QLineEdit* caja(QWidget* w, int i) { return fx::hijo<QLineEdit>(w, QString("txt%1").arg(i)); }

// Types as a user does: the box's key filter sees every character.
void teclear(QLineEdit* e, const QString& texto)
{
    // Select-all and Backspace clear the box through the key path as well, so its filter also sees
    // the deletion before the new text arrives.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    fx::teclas(e, texto);
}

// cmd0 of the article list opens the window for a new article; adm is handed back so a test can
// reactivate the list afterward.
fArticulos* abrirNuevo(fAdmArt*& adm)
{
    AbrirAdmArticulos();
    adm = VentanaAbierta<fAdmArt>();
    fx::hijo<QAbstractButton>(adm, "cmd0")->click();
    return VentanaAbierta<fArticulos>();
}

bool abierta() 
{
    // Lets a close that was posted as an event finish before the window is looked up.
    QApplication::processEvents();
    return VentanaAbierta<fArticulos>() != nullptr;
}

}  // namespace

class TstArticulos : public Prueba {
    Q_OBJECT
private slots:
    // The file dialog responder and the write hook are global; resetting them here keeps a test
    // that stopped early from affecting the next one.
    void cleanup()
    {
        CommonDialog::setResponderForTest({});
        ado::Connection::setWriteHook({});
        Prueba::cleanup();
    }

    // A new article saved with quantity 12 is stored once, in upper case, with a single
    // "Inventario Inicial" Kardex row. The edit mode is 2 while new and goes back to 1.
    void nuevoArticuloReservaSuInventarioInicial()
    {
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        fAdmArt* adm = nullptr;
        fArticulos* w = abrirNuevo(adm);
        QVERIFY(w);
        QCOMPARE(modoEdicion, 2);
        // The new window opens with today's date and the FISICO type already filled in.
        QCOMPARE(caja(w, 11)->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        QCOMPARE(caja(w, 17)->text(), QString("FISICO"));
        teclear(caja(w, 0), "0100");
        teclear(caja(w, 1), "café molido");
        teclear(caja(w, 2), "12.5");
        teclear(caja(w, 7), "12");
        fx::hijo<QPushButton>(w, "bAceptar")->click();
        QCOMPARE(msgtest::texts(), QStringList());
        QVERIFY(!abierta());
        QCOMPARE(modoEdicion, 1);
        QCOMPARE(fx::campo(t, "0100", "descripcion_art").toString(), QString("CAFÉ MOLIDO"));
        QCOMPARE(fx::cantidad(t, "0100"), 12);  // not doubled by the booking
        const auto k = fx::kardex(t, "0100");
        QCOMPARE(k.size(), 1);
        // The Kardex row holds the incoming 12 as text, "-" for outgoing, balance 12 and cost
        // 12.5.
        QCOMPARE(k[0].values(), (QVariantList{"Inventario Inicial", "12", "-", 12, 12.5}));
        // Back in the list, the activation shows the new article.
        e.activar(adm);
        QCOMPARE(adm->lvw->count(), 1);
        QCOMPARE(adm->lvw->text(1), QString("0100"));
        QCOMPARE(adm->lvw->subItem(1, 5), QString("12"));
    }

    // A code already stored shows the duplicate and update messages and leaves the window open in
    // new mode. It books no stock and leaves the stored quantity of 4 as it was.
    void codigoRepetidoNoGuardaNiReserva()
    {
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        fx::articulo(t, "100", 4, 9);
        fAdmArt* adm = nullptr;
        fArticulos* w = abrirNuevo(adm);
        teclear(caja(w, 0), "100");
        teclear(caja(w, 7), "30");
        fx::hijo<QPushButton>(w, "bAceptar")->click();
        QCOMPARE(msgtest::texts(), (QStringList{kDuplicado, kUpdate}));
        QCOMPARE(msgtest::calls()[0].style, MsgStyle::Exclamation);
        QVERIFY(abierta());
        QCOMPARE(modoEdicion, 2);
        QCOMPARE(fx::filas(t, "Kardex"), 0);
        QCOMPARE(fx::cantidad(t, "100"), 4);
    }

    // The booking fails after the row was written: the new row goes too.
    void fallaDelInventarioInicialNoDejaElArticulo()
    {
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        fAdmArt* adm = nullptr;
        fArticulos* w = abrirNuevo(adm);
        teclear(caja(w, 0), "55");
        teclear(caja(w, 7), "3");
        // The hook throws only on the Kardex insert, after the article row was written.
        ado::Connection::setWriteHook([](const QString& sql) {
            if (sql.startsWith("INSERT INTO Kardex", Qt::CaseInsensitive))
                throw ado::Error{3000, "disco lleno"};
        });
        fx::hijo<QPushButton>(w, "bAceptar")->click();
        // Removed right after the click, so the reads below are not intercepted.
        ado::Connection::setWriteHook({});
        QCOMPARE(msgtest::texts(), QStringList{"Error inesperado N° 3000. disco lleno"});
        QVERIFY(abierta());
        // The article row is rolled back and no transaction is left open.
        QCOMPARE(fx::filas(t, "ARTICULOS"), 0);
        QCOMPARE(Conexion().transactionDepth(), 0);
    }

    // A value its column would not take, whatever way it reached the box,
    // is refused on save by one message that names the box: nothing is
    // stored and the box keeps it. Quantities are 16-bit, the rate a whole
    // percentage, prices what a payment takes.
    void valorRechazadoNombraSuCaja_data()
    {
        // Each row puts one bad value into one box, and the expected message names that box's
        // label.
        QTest::addColumn<int>("caja");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje");
        const QString importe = "debe ser un importe sin signo, con dos decimales como máximo y hasta 12 cifras antes del "
                                "punto (por ejemplo 1250.75).";
        const QString cantidad = "debe ser un número entero entre 0 y 32767.";
        QTest::newRow("tres decimales") << 2 << "1.115" << "El campo «Precio de compra» " + importe;
        QTest::newRow("precio negativo") << 4 << "-5" << "El campo «Precio de Venta 1» " + importe;
        QTest::newRow("medio centavo") << 5 << "0.005" << "El campo «Precio de venta 2» " + importe;
        // Thirteen digits before the point, one more than the limit of 12.
        QTest::newRow("trece cifras") << 6 << "9999999999999" << "El campo «Precio de venta 3» " + importe;
        QTest::newRow("precio vacío") << 4 << "" << "El campo «Precio de Venta 1» " + importe;
        QTest::newRow("tasa negativa") << 3 << "-1"
                                             << "El campo «Aplicar Impuesto del» debe ser un número entero entre 0 y 99.";
        // 40000 is above 32767, the largest 16-bit value.
        QTest::newRow("cantidad de 17 bits") << 7 << "40000" << "El campo «Cantidad» " + cantidad;
        QTest::newRow("palabra en el mínimo") << 8 << "PASILLO 1" << "El campo «Stock mínimo» " + cantidad;
        QTest::newRow("decimales en el máximo") << 9 << "4.5" << "El campo «Stock máximo» " + cantidad;
        QTest::newRow("cantidad negativa") << 7 << "-3" << "El campo «Cantidad» " + cantidad;
        // February has no 31st, so a well-formed day/month/year still fails.
        QTest::newRow("fecha imposible") << 11 << "31/02/2024"
                                         << "El campo «Fecha de ingreso» debe ser una fecha escrita como día/mes/año (por "
                                            "ejemplo 05/12/2024).";
        // A bare number is not taken as a date.
        QTest::newRow("número por fecha") << 11 << "45000"
                                          << "El campo «Fecha de ingreso» debe ser una fecha escrita como día/mes/año (por "
                                             "ejemplo 05/12/2024).";
        QTest::newRow("código vacío") << 0 << "" << "El campo «Código del Artículo» no puede quedar vacío.";
    }
    void valorRechazadoNombraSuCaja()
    {
        QFETCH(int, caja);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        fAdmArt* adm = nullptr;
        fArticulos* w = abrirNuevo(adm);
        // A valid code and quantity, so only the box under test can fail.
        teclear(::caja(w, 0), "7");
        teclear(::caja(w, 7), "3");
        // As pasted or set by other means: the key filters are not the check.
        ::caja(w, caja)->setText(texto);
        fx::hijo<QPushButton>(w, "bAceptar")->click();
        QCOMPARE(msgtest::texts(), QStringList{mensaje});
        QCOMPARE(msgtest::calls()[0].style, MsgStyle::Exclamation);
        QCOMPARE(fx::filas(t, "ARTICULOS"), 0);
        QCOMPARE(fx::filas(t, "Kardex"), 0);
        QVERIFY(abierta());
        QCOMPARE(modoEdicion, 2);
        // The refused text stays in its box for the user to correct.
        QCOMPARE(::caja(w, caja)->text(), texto);
    }

    // The largest price a payment takes and a date as typed are stored; a
    // stored value the check would refuse, left as it was, saves again.
    void limitesQueSeGuardan()
    {
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        fAdmArt* adm = nullptr;
        fArticulos* w = abrirNuevo(adm);
        teclear(caja(w, 0), "8");
        // Twelve nines with two decimals, the largest amount the price check accepts.
        teclear(caja(w, 4), "999999999999.99");
        teclear(caja(w, 3), "99");
        teclear(caja(w, 7), "32767");
        // A single-digit day and month are accepted as typed.
        teclear(caja(w, 11), "1/2/2024");
        fx::hijo<QPushButton>(w, "bAceptar")->click();
        QCOMPARE(msgtest::texts(), QStringList());
        QCOMPARE(fx::campo(t, "8", "precio_venta1").toDouble(), 999999999999.99);
        QCOMPARE(fx::cantidad(t, "8"), 32767);

        // Written straight to the store with values the check refuses: price 1.115, quantity -40
        // and rate 150.
        teststore::execRaw(t, "INSERT INTO ARTICULOS (codigo_art, descripcion_art, precio_venta1, cantidad, impuesto) "
                              "VALUES ('9', 'VIEJO', 1.115, -40, 150)");
        fArticulos& v = Ventana<fArticulos>();
        v.Editar("9");
        teclear(caja(&v, 1), "nuevo");
        fx::hijo<QPushButton>(&v, "bAceptar")->click();
        QCOMPARE(msgtest::texts(), QStringList());
        QCOMPARE(fx::campo(t, "9", "descripcion_art").toString(), QString("NUEVO"));
        // The untouched price keeps its three decimals through the save.
        QCOMPARE(fx::campo(t, "9", "precio_venta1").toDouble(), 1.115);
    }

    // Rate 16 on 100 shows 116 as soon as the price is typed. With rate 0 confirmed, 10.5 shows as
    // 10. A new rate takes effect only on editingFinished, so 18 leaves 100 until then and 118
    // afterward.
    void preciosConImpuesto()
    {
        TESTSTORE_OPEN_SHARED(t);
        fArticulos& w = Ventana<fArticulos>();
        auto* previa4 = fx::hijo<QLineEdit>(&w, "tPrecioConImpuesto4");
        auto* previa5 = fx::hijo<QLineEdit>(&w, "tPrecioConImpuesto5");
        teclear(caja(&w, 3), "16");
        teclear(caja(&w, 4), "100");
        QCOMPARE(previa4->text(), QString("116"));
        teclear(caja(&w, 3), "0");
        emit caja(&w, 3)->editingFinished();
        teclear(caja(&w, 5), "10.5");
        QCOMPARE(previa5->text(), QString("10"));  // half to even
        teclear(caja(&w, 3), "18");
        QCOMPARE(previa4->text(), QString("100"));  // typing the rate alone changes nothing
        emit caja(&w, 3)->editingFinished();
        QCOMPARE(previa4->text(), QString("118"));
        // Two characters are enough for the 0 to 99 rate.
        QCOMPARE(caja(&w, 3)->maxLength(), 2);
        CerrarVentana(&w);
    }

    void filtrosDeTeclas()
    {
        TESTSTORE_OPEN_FRESH(t);
        fArticulos& w = Ventana<fArticulos>();
        // The description box turns letters to upper case and drops the apostrophe; the code box
        // keeps digits only.
        fx::teclas(caja(&w, 1), "a'ñ");
        QCOMPARE(caja(&w, 1)->text(), QString("AÑ"));
        QTest::keyClicks(caja(&w, 0), "1a2'");
        QCOMPARE(caja(&w, 0)->text(), QString("12"));
        // Numbers, amounts and dates take only what their columns take.
        const struct {
            int caja;
            const char* tecleado;
            const char* queda;
        } numeros[] = {{9, "PASILLO 1", "1"}, {7, "-3,5", "35"}, {2, "-1,250.75$", "1250.75"}, {11, "5-12/2024x", "512/2024"}};
        for (const auto& n : numeros) {
            teclear(caja(&w, n.caja), n.tecleado);
            QCOMPARE(caja(&w, n.caja)->text(), QString(n.queda));
        }
        auto* notas = fx::hijo<QPlainTextEdit>(&w, "txt10");
        // The notes box also turns letters to upper case, and Return there inserts a line break.
        QTest::keyClicks(notas, "uno");
        QTest::keyClick(notas, Qt::Key_Return);
        QTest::keyClicks(notas, "dos");
        QCOMPARE(notas->toPlainText(), QString("UNO\nDOS"));
        QVERIFY(VentanaAbierta<fArticulos>());  // Enter there saved or closed nothing
        CerrarVentana(&w);
    }

    void tipoDeArticuloYCombos()
    {
        TESTSTORE_OPEN_FRESH(t);
        teststore::execRaw(t, "INSERT INTO ARTICULOS (codigo_art, tipo_art, ubicacion) VALUES ('1', 'SERVICIO', 'PASILLO 3')");
        fArticulos& w = Ventana<fArticulos>();
        // The type combo writes its text into txt17, the type box, and the options follow that
        // box.
        auto* tipo = fx::hijo<QComboBox>(&w, "cbTipo_art");
        auto* fisico = fx::hijo<QRadioButton>(&w, "oTipo_Art0");
        auto* servicio = fx::hijo<QRadioButton>(&w, "oTipo_Art1");
        QVERIFY(fisico->isChecked());
        static_cast<ComboConsulta*>(tipo)->Rellenar();
        const int i = tipo->findText("SERVICIO");
        QVERIFY(i >= 0);
        tipo->setCurrentIndex(i);
        emit tipo->activated(i);
        QCOMPARE(caja(&w, 17)->text(), QString("SERVICIO"));
        // After a type is chosen from the combo, neither of the first two options is checked.
        QVERIFY(!fisico->isChecked() && !servicio->isChecked());
        fisico->click();
        QCOMPARE(caja(&w, 17)->text(), QString("FISICO"));
        // A type written into the box selects its option.
        caja(&w, 17)->setText("USO OCASIONAL");
        // The option follows the box's text, whatever set it.
        QVERIFY(fx::hijo<QRadioButton>(&w, "oTipo_Art2")->isChecked());

        auto* prov = fx::hijo<QComboBox>(&w, "cbNombre_prov15");
        caja(&w, 15)->setText("VIEJO");
        static_cast<ComboConsulta*>(prov)->Rellenar();
        // The supplier list starts with an empty entry; choosing it clears box 15, which stays
        // read-only.
        QCOMPARE(prov->itemText(0), QString());
        QVERIFY(prov->findText("PROVEEDOR GENERICO") > 0);
        prov->setCurrentIndex(0);
        emit prov->activated(0);
        QCOMPARE(caja(&w, 15)->text(), QString());
        QVERIFY(caja(&w, 15)->isReadOnly());

        auto* ubic = fx::hijo<QComboBox>(&w, "cbUbicacion");
        static_cast<ComboConsulta*>(ubic)->Rellenar();
        // PASILLO 3 is the location of the article inserted at the start of the test.
        const int u = ubic->findText("PASILLO 3");
        QVERIFY(u >= 0);
        ubic->setCurrentIndex(u);
        emit ubic->activated(u);
        QCOMPARE(caja(&w, 13)->text(), QString("PASILLO 3"));
        CerrarVentana(&w);
    }

    void imagen()
    {
        TESTSTORE_OPEN_FRESH(t);
        QTemporaryDir dir;
        const QString png = dir.filePath("a.png");
        // A valid 8x8 PNG, then a file with a .png name but text content.
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(png));
        const QString roto = dir.filePath("roto.png");
        QFile f(roto);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("no es una imagen");
        f.close();

        fArticulos& w = Ventana<fArticulos>();
        auto* imagen = fx::hijo<QLabel>(&w, "Imagen_art");
        QString carpeta;
        QString respuesta = png;
        // The responder records the folder the dialog starts in and returns respuesta as the
        // chosen file; an empty answer is taken as Cancel.
        CommonDialog::setResponderForTest([&](const QString& inicial) {
            carpeta = inicial;
            return respuesta;
        });
        fx::hijo<QPushButton>(&w, "bBuscarImagen")->click();
        QVERIFY2(carpeta.endsWith("Imagenes/Articulos"), qPrintable(carpeta));
        // The chosen file is stored as an absolute path and its picture is shown.
        QCOMPARE(caja(&w, 12)->text(), QFileInfo(png).absoluteFilePath());
        QVERIFY(!imagen->pixmap().isNull());
        const qint64 antes = imagen->pixmap().cacheKey();
        respuesta.clear();  // Cancel
        fx::hijo<QPushButton>(&w, "bBuscarImagen")->click();
        QCOMPARE(caja(&w, 12)->text(), QFileInfo(png).absoluteFilePath());
        caja(&w, 12)->setText(roto);
        // A file that is not an image leaves the previous picture in place, with the same cache
        // key.
        QCOMPARE(imagen->pixmap().cacheKey(), antes);
        caja(&w, 12)->setText(QString());
        // An empty path removes the picture, and none of these steps shows a message.
        QVERIFY(imagen->pixmap().isNull());
        QVERIFY(msgtest::calls().isEmpty());
        CerrarVentana(&w);
    }

    // In edit mode the stock and cost booked meanwhile are not written back
    // from the boxes; typed changes are stored, without a Kardex row.
    void edicionNoDevuelveExistenciaNiCostoViejos()
    {
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        // Stock 10 minus 3 sold plus 5 bought leaves 12 in the store, while the window still shows
        // 10 and cost 15.
        fx::articulo(t, "300", 10, 15);
        AbrirAdmArticulos();
        fAdmArt* adm = VentanaAbierta<fAdmArt>();
        QCOMPARE(adm->lvw->count(), 1);
        fx::hijo<QAbstractButton>(adm, "cmd1")->click();
        fArticulos* w = VentanaAbierta<fArticulos>();
        QVERIFY(w);
        QCOMPARE(modoEdicion, 1);
        QCOMPARE(caja(w, 7)->text(), QString("10"));
        QCOMPARE(caja(w, 2)->text(), QString("15"));
        // Meanwhile a sale and a purchase elsewhere.
        gCosteoInventario = 2;
        QVERIFY(AbrirRecordset("Select * From ARTICULOS Where codigo_art = '300'"));
        QVERIFY(ActualizarInventario(3, 15, "salida_articulos", "Factura De Venta 1", OrigenMovimiento::Venta));
        QVERIFY(ActualizarInventario(5, 19, "entrada_articulos", "Factura de Compra 1", OrigenMovimiento::Compra));
        teclear(caja(w, 1), "nueva");
        fx::hijo<QPushButton>(w, "bAceptar")->click();
        QCOMPARE(msgtest::texts(), QStringList());
        QVERIFY(!abierta());
        // Saving only the description keeps the booked 12 and 19 instead of the 10 and 15 still in
        // the boxes.
        COMPARE_ROW(fx::guardado(t, "300"), {{"descripcion_art", "NUEVA"}, {"cantidad", 12}, {"precio_compra", 19.0}});

        e.activar(adm);
        fx::hijo<QAbstractButton>(adm, "cmd1")->click();
        w = VentanaAbierta<fArticulos>();
        teclear(caja(w, 7), "20");
        teclear(caja(w, 2), "17.25");
        fx::hijo<QPushButton>(w, "bAceptar")->click();
        // Values the user typed do overwrite, and the Kardex still holds only the two movements'
        // rows.
        QCOMPARE(fx::cantidad(t, "300"), 20);
        QCOMPARE(fx::costo(t, "300"), 17.25);
        QCOMPARE(fx::kardex(t, "300").size(), 2);
    }

    // A box typed in and then "Propiedades" on another article whose value
    // happens to be what was typed: the box shows the loaded value, the
    // save must not take it for the user's.
    void tecleadoYOtroArticuloNoEscribeLoViejo_data()
    {
        QTest::addColumn<int>("caja");
        QTest::addColumn<QString>("tecleado");
        QTest::newRow("cantidad") << 7 << "12";
        QTest::newRow("codigo") << 0 << "400";
        QTest::newRow("costo") << 2 << "4";
    }
    void tecleadoYOtroArticuloNoEscribeLoViejo()
    {
        QFETCH(int, caja);
        QFETCH(QString, tecleado);
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        // Costs 3 and 4, stocks 10 and 12: each data row types the second article's value into the
        // first one's box.
        fx::articulo(t, "300", 10, 3);
        fx::articulo(t, "400", 12, 4);
        AbrirAdmArticulos();
        fAdmArt* adm = VentanaAbierta<fAdmArt>();
        adm->lvw->select(adm->lvw->find("300"));
        fx::hijo<QAbstractButton>(adm, "cmd1")->click();
        fArticulos* w = VentanaAbierta<fArticulos>();
        teclear(::caja(w, caja), tecleado);
        e.activar(adm);
        adm->lvw->select(adm->lvw->find("400"));
        fx::hijo<QAbstractButton>(adm, "cmd1")->click();
        // Propiedades on 400 reuses the open window, and the typed text is still on screen.
        QCOMPARE(VentanaAbierta<fArticulos>(), w);
        QCOMPARE(::caja(w, caja)->text(), tecleado);
        // Another workstation sells 3 of 400 and buys at 5.
        teststore::execRaw(t, "UPDATE ARTICULOS SET cantidad = 9, precio_compra = 5 WHERE codigo_art = '400'");
        teclear(::caja(w, 1), "otra");
        fx::hijo<QPushButton>(w, "bAceptar")->click();
        QCOMPARE(msgtest::texts(), QStringList());
        QVERIFY(!abierta());
        // Stock 9 and cost 5 from the other workstation survive, and article 300 is untouched.
        COMPARE_ROW(fx::guardado(t, "400"), {{"descripcion_art", "OTRA"}, {"cantidad", 9}, {"precio_compra", 5.0}});
        COMPARE_ROW(fx::guardado(t, "300"), {{"descripcion_art", "ART 300"}, {"cantidad", 10}});
    }

    // Brought from elsewhere with empty numbers and dates: editing only the
    // description saves, and the empty columns stay empty.
    void columnasVaciasSinCambioSeGuardan()
    {
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        // Only code and description are set, so every number and the date are null.
        teststore::execRaw(t, "INSERT INTO ARTICULOS (codigo_art, descripcion_art) VALUES ('500', 'VIEJO')");
        fArticulos& w = Ventana<fArticulos>();
        w.Editar("500");
        QCOMPARE(caja(&w, 2)->text(), QString());
        teclear(caja(&w, 1), "nuevo");
        fx::hijo<QPushButton>(&w, "bAceptar")->click();
        QCOMPARE(msgtest::texts(), QStringList());
        QVERIFY(!abierta());
        QCOMPARE(fx::campo(t, "500", "descripcion_art").toString(), QString("NUEVO"));
        for (const char* c : {"precio_compra", "impuesto", "precio_venta1", "precio_venta2", "precio_venta3", "cantidad",
                              "stock_minimo", "stock_maximo", "fecha_ingreso_art"})
            QVERIFY2(fx::campo(t, "500", c).isNull(), c);
        // A number cleared by the user is still refused, naming its box.
        fx::articulo(t, "600", 1, 1);
        fArticulos& v = Ventana<fArticulos>();
        v.Editar("600");
        teclear(caja(&v, 4), "");
        fx::hijo<QPushButton>(&v, "bAceptar")->click();
        QCOMPARE(msgtest::texts().size(), 1);
        QVERIFY(msgtest::texts()[0].startsWith("El campo «Precio de Venta 1» debe ser un importe"));
        // The stored 20 written by fx::articulo stays.
        QCOMPARE(fx::campo(t, "600", "precio_venta1").toDouble(), 20.0);
    }

    // Changing the code of 100 to the stored 200 is refused with the duplicate messages, and
    // neither row nor its stock changes.
    void codigoCambiadoAOtroArticuloSeRechaza()
    {
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        fx::articulo(t, "100", 1, 1);
        fx::articulo(t, "200", 2, 2);
        fArticulos& w = Ventana<fArticulos>();
        w.Editar("100");
        teclear(caja(&w, 0), "200");
        teclear(caja(&w, 7), "99");
        fx::hijo<QPushButton>(&w, "bAceptar")->click();
        QCOMPARE(msgtest::texts(), (QStringList{kDuplicado, kUpdate}));
        QVERIFY(abierta());
        QCOMPARE(fx::campo(t, "200", "descripcion_art").toString(), QString("ART 200"));
        QCOMPARE(fx::cantidad(t, "200"), 2);
        QCOMPARE(fx::cantidad(t, "100"), 1);
        // The failed save leaves no transaction open.
        QCOMPARE(Conexion().transactionDepth(), 0);
        // Back to its own code, the save goes through.
        msgtest::clear();
        teclear(caja(&w, 0), "100");
        fx::hijo<QPushButton>(&w, "bAceptar")->click();
        QCOMPARE(msgtest::texts(), QStringList());
        QCOMPARE(fx::cantidad(t, "100"), 99);
    }

    // Tab runs down the form as it is laid out, the rate beside the
    // purchase price and the entry date beside the quantity, then the
    // picture column and the buttons.
    void ordenDeTabulacion()
    {
        TESTSTORE_OPEN_SHARED(t);
        fx::Escritorio e;
        fArticulos& w = Ventana<fArticulos>();
        // Nuevo sets the window up for a new article before the order is read.
        w.Nuevo();
        // The supplier boxes, filled by their combos, are no Tab stop.
        QCOMPARE(fx::ordenDeTab(&w),
                 QString("txt0 txt1 txt2 txt3 txt4 txt5 txt6 txt7 txt11 txt8 txt9 txt13 cbUbicacion cbNombre_prov14 "
                         "cbNombre_prov15 cbNombre_prov16 txt17 oTipo_Art0 oTipo_Art1 oTipo_Art2 cbTipo_art "
                         "txt12 bBuscarImagen txt10 bAceptar bCancelar")
                     .split(' '));
    }

    // Return in a box does not save; Escape closes without storing anything and returns the edit
    // mode to 1.
    void escapeCancela()
    {
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        fAdmArt* adm = nullptr;
        fArticulos* w = abrirNuevo(adm);
        teclear(caja(w, 0), "9");
        QTest::keyClick(caja(w, 1), Qt::Key_Return);  // no default button here
        QVERIFY(abierta());
        QTest::keyClick(caja(w, 1), Qt::Key_Escape);
        QVERIFY(!abierta());
        QCOMPARE(modoEdicion, 1);
        QCOMPARE(fx::filas(t, "ARTICULOS"), 0);
    }

    // Codes 12 and 0012 differ only by leading zeros, so deleting one must match the code exactly.
    void listaBorrarYTarjeta()
    {
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        fx::articulo(t, "12", 1, 1);
        fx::articulo(t, "0012", 5, 3);
        teststore::execRaw(t, "INSERT INTO Kardex (codigo_art, fecha, concepto, saldo) VALUES ('0012', '2024-01-01', 'x', 5)");
        AbrirAdmArticulos();
        fAdmArt* adm = VentanaAbierta<fAdmArt>();
        QCOMPARE(adm->lvw->count(), 2);
        const int i = adm->lvw->find("0012");
        QVERIFY(i > 0);
        adm->lvw->select(i);
        // No keeps everything and does not reload.
        teststore::execRaw(t, "INSERT INTO ARTICULOS (codigo_art) VALUES ('9')");
        // The message box answers No without being shown.
        msgtest::install([](const msgtest::Call&) { return MsgResult::No; });
        fx::hijo<QAbstractButton>(adm, "cmd2")->click();
        QCOMPARE(msgtest::texts(),
                 QStringList{"Al eliminar el Artículo también se eliminará su información relacionada en Kardex. Está seguro?"});
        QCOMPARE(msgtest::calls()[0].style, MsgStyle::ExclamationQuestion);
        // Three rows in the store against two in the list: the list was not reloaded.
        QCOMPARE(fx::filas(t, "ARTICULOS"), 3);
        QCOMPARE(adm->lvw->count(), 2);
        // Yes deletes exactly "0012", its Kardex rows with it.
        msgtest::install();
        adm->lvw->select(adm->lvw->find("0012"));
        fx::hijo<QAbstractButton>(adm, "cmd2")->click();
        QCOMPARE(teststore::scalarRaw(t, "SELECT COUNT(*) FROM ARTICULOS WHERE codigo_art = '0012'").toInt(), 0);
        QCOMPARE(teststore::scalarRaw(t, "SELECT COUNT(*) FROM ARTICULOS WHERE codigo_art = '12'").toInt(), 1);
        QCOMPARE(fx::filas(t, "Kardex"), 0);
        // Two rows again, now 12 and 9, the rows the store holds after the delete.
        QCOMPARE(adm->lvw->count(), 2);

        // The stock card of the selected article.
        adm->lvw->select(adm->lvw->find("12"));
        // Despachar takes a button caption; "Kardex" opens the stock card for the selected
        // article.
        adm->Despachar("Kardex");
        fKardex* k = VentanaAbierta<fKardex>();
        QVERIFY(k);
        QCOMPARE(k->tCodigo_art->text(), QString("12"));
        QCOMPARE(k->tDescripcion_art->text(), QString("ART 12"));
        // A caption with no case does nothing.
        msgtest::clear();
        adm->Despachar("Movimientos");
        QVERIFY(!fx::hijo<QAbstractButton>(adm, "cmd4")->isVisible());
        QVERIFY(msgtest::calls().isEmpty());
    }

    void listaVaciaPideSeleccion()
    {
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        AbrirAdmArticulos();
        fAdmArt* adm = VentanaAbierta<fAdmArt>();
        QCOMPARE(adm->lvw->count(), 0);
        // Edit and delete on an empty list each show the same two-part message, and no article
        // window opens.
        fx::hijo<QAbstractButton>(adm, "cmd1")->click();
        fx::hijo<QAbstractButton>(adm, "cmd2")->click();
        QCOMPARE(msgtest::texts(),
                 (QStringList{"No hay elemento seleccionado para efectuar esta acción.", "Seleccione un elemento de la lista"}));
        QCOMPARE(msgtest::calls()[0].title, QString("Administrador de Artículos"));
        QVERIFY(!VentanaAbierta<fArticulos>());
        // The stock card opens without a code written.
        Ventana<fKardex>().tCodigo_art->setText("5");
        adm->Despachar("Kardex");
        QCOMPARE(VentanaAbierta<fKardex>()->tCodigo_art->text(), QString("5"));
    }

    // The list reloads when it becomes the active child again, and not when
    // the activation merely comes back to it.
    void recargaSoloAlActivarse()
    {
        TESTSTORE_OPEN_FRESH(t);
        fx::Escritorio e;
        fx::articulo(t, "1", 1, 1);
        AbrirAdmArticulos();
        fAdmArt* adm = VentanaAbierta<fAdmArt>();
        QCOMPARE(adm->lvw->count(), 1);
        fx::articulo(t, "2", 1, 1);
        e.activar(adm);
        // A box shown over the workspace and closed again: the workspace
        // loses its active child and gets the same one back.
        QMdiSubWindow* sub = e.area->activeSubWindow();
        QCOMPARE(sub->widget(), adm);
        // The same sub-window coming back after none is not a new activation, so the count stays
        // 1.
        emit e.area->subWindowActivated(nullptr);
        emit e.area->subWindowActivated(sub);
        QCOMPARE(adm->lvw->count(), 1);
        // Another window takes the activation, so activating the list again reloads it with
        // article 2.
        AbrirKardex();
        e.activar(adm);
        QCOMPARE(adm->lvw->count(), 2);
        // The finder selects the first row whose code begins with the text.
        adm->lvw->select(1);
        adm->tCodigo->setText("2");
        QCOMPARE(adm->lvw->text(adm->lvw->selectedIndex()), QString("2"));
    }
};

QTEST_MAIN(TstArticulos)
#include "tst_articulos.moc"
