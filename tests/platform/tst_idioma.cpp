// The program in Spanish as main() sets it up: Qt's own
// texts translated, calendars and the file dialog with Spanish month and day
// names, while every number, amount and date the program writes or reads
// keeps its fixed form under the Spanish default locale.
#include "Dinero.h"
#include "FileDialog.h"
#include "Idioma.h"
#include "MonthView.h"
#include "Prueba.h"
#include "TestStore.h"
#include "fAdmArt.h"
#include "fArticulos.h"
#include "fVentas.h"
#include "frmRepVentas.h"
#include "mCatalogos.h"
#include "mFuncionesCajas.h"
#include "mVentanas.h"
#include "textfmt.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

// Finds a descendant of w by type W and object name. A miss is passed to teststore::fail with the
// name, and the null pointer is still returned after that call.
template <class W = QWidget>
W* hijo(QObject* w, const QString& nombre)
{
    W* c = w->findChild<W*>(nombre);
    if (!c)
        teststore::fail(QStringLiteral("no control ") + nombre);
    return c;
}

void teclear(QLineEdit* e, const QString& texto)
{
    // Focus and select-all, then a single Backspace, empty whatever the box held. The text is then
    // typed key by key, so the box's key handling sees each character.
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texto);
}

// A calendar's month, as its title shows it, and the day names over its
// columns.
QString mes(MonthView* c) { return hijo<QToolButton>(c, QStringLiteral("qt_calendar_monthbutton"))->text(); }
QStringList dias(MonthView* c)
{
    // Row 0 of the calendar's table model holds the header cells, and its column count sets how
    // many names come back.
    const QAbstractItemModel* m = hijo<QTableView>(c, QStringLiteral("qt_calendar_calendarview"))->model();
    QStringList out;
    for (int col = 0; col < m->columnCount(); ++col)
        out << m->index(0, col).data().toString();
    return out;
}

}  // namespace

// programa_ holds the default locale as it stands after idioma::UsarEspanol. numbersStayFixed
// changes the default, so cleanup puts this one back after every test.
class TstIdioma : public Prueba {
    Q_OBJECT
    QLocale programa_;
    // dir_ is a temporary folder used by the file dialog test; it is removed with the test object.
    QTemporaryDir dir_;

private slots:
    void initTestCase()
    {
        // Without Qt's Spanish translations the whole test case stops here, with the message
        // naming the package.
        QVERIFY2(idioma::UsarEspanol(), "Qt's Spanish translations (qt6-translations-l10n) are not installed");
        // Read after UsarEspanol, so what cleanup restores is the default that call set up.
        programa_ = QLocale();
    }
    void cleanup()
    {
        // The locale, then the dialog responder, then the base class: each test starts with the
        // program's Spanish and no canned dialog answers.
        QLocale::setDefault(programa_);
        CommonDialog::setResponderForTest({});
        Prueba::cleanup();
    }

    // The system's own Spanish is kept; any other language gives way.
    void chosenLocale_data()
    {
        // Locales that are not Spanish, including "C", turn into es_DO, while es_ES and es_MX are
        // kept as they are.
        columnas<QString, QString>("sistema", "elegido");
        QTest::newRow("C") << "C"
                           << "es_DO";
        QTest::newRow("English") << "en_US"
                                 << "es_DO";
        QTest::newRow("Spain") << "es_ES"
                               << "es_ES";
        QTest::newRow("Mexico") << "es_MX"
                                << "es_MX";
    }
    void chosenLocale()
    {
        QFETCH(QString, sistema);
        QFETCH(QString, elegido);
        QCOMPARE(idioma::Elegido(QLocale(sistema)).name(), elegido);
        // The default captured at start must be exactly what Elegido makes of the real system
        // locale.
        QCOMPARE(programa_, idioma::Elegido(QLocale::system()));
    }

    // The picture dialog as the clerk sees it: Qt's labels and column
    // titles translated, a December date and a folder named in Spanish,
    // every column whole and in sight.
    void fileDialogSpeaksSpanish()
    {
        // One picture and one subfolder make the dialog's folder show exactly two rows, a file and
        // a folder.
        QVERIFY(QDir(dir_.path()).mkpath("Imagenes/Articulos/viejas"));
        const QString foto = dir_.filePath("Imagenes/Articulos/foto.png");
        QVERIFY(QImage(2, 2, QImage::Format_RGB32).save(foto));
        QFile f(foto);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // A fixed modification time lets column 3 be compared with a literal; the month shows as
        // "dic" only when Spanish names are in use.
        QVERIFY(f.setFileTime(QDateTime(QDate(2023, 12, 20), QTime(9, 30)), QFileDevice::FileModificationTime));
        f.close();

        QFileDialog d(nullptr, "Abrir", dir_.filePath("Imagenes/Articulos"));
        PrepararDialogoArchivos(d);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(hijo<QLabel>(&d, "fileNameLabel")->text(), QString("&Nombre de fichero:"));
        auto* vista = hijo<QTreeView>(&d, "treeView");
        const QAbstractItemModel* m = vista->model();
        // The file system model fills in after the dialog shows, so the row count is polled until
        // both entries are in.
        QTRY_COMPARE(m->rowCount(vista->rootIndex()), 2);
        QStringList titulos;
        for (int c = 0; c < 4; ++c)
            titulos << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, QStringList({"Nombre", "Tamaño", "Tipo", QString::fromUtf8("Última modificación")}));
        QHash<QString, QStringList> filas;
        for (int r = 0; r < 2; ++r) {
            const QModelIndex i = m->index(r, 0, vista->rootIndex());
            // Rows are keyed by name, so no order is assumed. value(0) is the type column and
            // value(1) the date column.
            filas[i.data().toString()] = {i.siblingAtColumn(2).data().toString(), i.siblingAtColumn(3).data().toString()};
        }
        QCOMPARE(filas["foto.png"].value(1), QString("20 dic 2023 09:30"));
        QCOMPARE(filas["viejas"].value(0), QString("carpeta"));

        const QHeaderView* h = vista->header();
        const QFontMetrics fm(vista->font());
        int fin = 0;
        // Each title must fit strictly inside its section. fin ends as the right edge of the last
        // section in viewport coordinates, so fin <= viewport width means all four columns are
        // seen without scrolling.
        for (int c = 0; c < 4; ++c) {
            QVERIFY2(fm.horizontalAdvance(titulos[c]) < h->sectionSize(c), qPrintable(titulos[c]));
            fin = qMax(fin, h->sectionViewportPosition(c) + h->sectionSize(c));
        }
        QVERIFY2(fm.horizontalAdvance(filas["foto.png"][1]) < h->sectionSize(3), qPrintable(filas["foto.png"][1]));
        QVERIFY2(fin <= vista->viewport()->width(), qPrintable(QString("%1 > %2").arg(fin).arg(vista->viewport()->width())));
    }

    // The due-date calendar of the sales window and the period calendars of
    // the reports.
    void calendarsShowSpanishNames()
    {
        TESTSTORE_OPEN_FRESH(t);
        fVentas& v = Ventana<fVentas>();
        v.show();
        // The calendar is checked as visible only after the button opens it. Setting 5 Dec 2024
        // makes the month button read "diciembre".
        v.bAbirCalendario->click();
        QVERIFY(v.Calendario->isVisible());
        v.Calendario->setValue(QDate(2024, 12, 5));
        QCOMPARE(mes(v.Calendario), QString("diciembre"));
        // Read before the window goes: once closed it is deleted.
        const QStringList diasVenta = dias(v.Calendario);
        QVERIFY2(diasVenta.contains("lun") && diasVenta.contains("dom"), qPrintable(diasVenta.join(' ')));
        CerrarVentana(&v);

        frmRepVentas r;
        r.show();
        r.Command2->click();
        QVERIFY(r.Calendario->isVisible());
        r.Calendario->setValue(QDate(2024, 1, 15));
        QCOMPARE(mes(r.Calendario), QString("enero"));
        // The reports' calendar must show the same day names as the sales window, read before that
        // window closed.
        QCOMPARE(dias(r.Calendario), diasVenta);
    }

    // Under the program's Spanish and under a Spanish of decimal commas, the
    // program's own forms stay fixed, on screen and in the store.
    void numbersStayFixed_data()
    {
        columnas<QLocale>("local");
        QTest::newRow("program") << idioma::Elegido(QLocale::system());
        QTest::newRow("Spain") << QLocale(QLocale::Spanish, QLocale::Spain);
        QTest::newRow("Dominican Republic") << QLocale(QLocale::Spanish, QLocale::DominicanRepublic);
    }
    void numbersStayFixed()
    {
        QFETCH(QLocale, local);
        // The row's locale becomes the default, and cleanup restores it. NumText uses a dot and no
        // grouping, Dinero groups with commas and keeps two decimals (1234567.891 gives
        // "1,234,567.89"), and dates stay dd/MM/yyyy.
        QLocale::setDefault(local);
        QCOMPARE(NumText(1234.5), QString("1234.5"));
        QCOMPARE(NumText(1500000.0), QString("1500000"));
        QCOMPARE(Dinero::De(1234567.891).Texto(), QString("1,234,567.89"));
        QCOMPARE(FormatDate(QDate(2024, 12, 5)), QString("05/12/2024"));
        QCOMPARE(ParseDate("05/12/2024"), QDate(2024, 12, 5));
        QCOMPARE(Val("1234.5"), 1234.5);
        // Val reads "1,5" as 1, so a decimal comma is never taken as the decimal point.
        QCOMPARE(Val("1,5"), 1.0);

        TESTSTORE_OPEN_FRESH(t);
        AbrirAdmArticulos();
        hijo<QAbstractButton>(VentanaAbierta<fAdmArt>(), "cmd0")->click();
        fArticulos* w = VentanaAbierta<fArticulos>();
        QVERIFY(w);
        auto caja = [w](int i) { return hijo<QLineEdit>(w, QString("txt%1").arg(i)); };
        // The entry date box starts with today in the fixed dd/MM/yyyy form.
        QCOMPARE(caja(11)->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        teclear(caja(0), "77");
        teclear(caja(1), "arroz");
        teclear(caja(2), "1234.5");
        teclear(caja(3), "16");
        teclear(caja(4), "1500.75");
        teclear(caja(7), "3");
        // 1500.75 raised by the 16 percent typed in txt3 is 1740.87, which the box shows as the
        // whole number 1741.
        QCOMPARE(hijo<QLineEdit>(w, "tPrecioConImpuesto4")->text(), QString("1741"));
        hijo<QPushButton>(w, "bAceptar")->click();
        // Accepting must show no message at all.
        QCOMPARE(msgtest::texts(), QStringList());
        const QList<teststore::Row> a =
            teststore::rowsRaw(t, "SELECT precio_compra, precio_venta1, fecha_ingreso_art FROM ARTICULOS WHERE codigo_art = '77'");
        QCOMPARE(a.size(), 1);
        // The stored columns hold the numbers typed with a dot, whatever the default locale. The
        // Kardex row takes its saldo of 3 from txt7.
        COMPARE_ROW(a[0], {{"precio_compra", 1234.5}, {"precio_venta1", 1500.75}});
        QCOMPARE(a[0]["fecha_ingreso_art"].toDate(), QDate::currentDate());
        const QList<teststore::Row> k = teststore::rowsRaw(t, "SELECT saldo, precio_compra FROM Kardex WHERE codigo_art = '77'");
        QCOMPARE(k.size(), 1);
        COMPARE_ROW(k[0], {{"saldo", 3}, {"precio_compra", 1234.5}});
        CerrarVentana(VentanaAbierta<fAdmArt>());
    }
};

QTEST_MAIN(TstIdioma)
#include "tst_idioma.moc"
