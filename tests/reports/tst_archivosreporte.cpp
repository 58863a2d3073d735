// The report file, the page text and the money format, and the HTML view's
// commands, without a store.
#include "Dinero.h"
#include "AppPath.h"
#include "WebBrowser.h"
#include "adoerror.h"
#include "mReportes.h"
#include "msgbox.h"
#include "vbrt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

// One temporary folder serves every test function; each one points the application path at it, so
// the report files go to its "Reportes" subfolder.
class TstArchivosReporte : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void init() { SetAppPath(dir.path()); }
    void cleanup()
    {
        // The browser recorder installed by navegador is removed, so later tests reach the real
        // view.
        webtest::uninstall();
        SetAppPath(QString());
        QDir(dir.filePath("Reportes")).removeRecursively();
        // A plain file named "Reportes" is also removed, because archivo leaves one in the
        // folder's place; otherwise the next test's Crear would fail with error 75.
        QFile::remove(dir.filePath("Reportes"));
    }

    // Html escapes &, <, > and " but keeps the apostrophe; characters outside Latin-1 become
    // decimal references (€ is 8364). The emoji is two UTF-16 units in the QString yet gives one
    // reference, so the escaping works on code points.
    void html_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("pagina");
        QTest::newRow("marcas") << "A & B <i>\"x\"" << "A &amp; B &lt;i&gt;&quot;x&quot;";
        QTest::newRow("acentos") << QString::fromUtf8("Ñandú ó") << QString::fromUtf8("Ñandú ó");
        QTest::newRow("fuera del juego") << QString::fromUtf8("5 € — 😀") << "5 &#8364; &#8212; &#128512;";
        QTest::newRow("apostrofo") << "O'Brien" << "O'Brien";
    }
    void html()
    {
        QFETCH(QString, texto);
        QFETCH(QString, pagina);
        QCOMPARE(Html(texto), pagina);
        QCOMPARE(Html(texto).toLatin1().size(), Html(texto).size());  // one byte a character
    }

    // Rounding to cents goes half away from zero on the decimal value as written, not the binary
    // double: 1.005 and 2.675 are stored just below the half yet give 101 and 268. -0.025 gives
    // -3, while -0.004 gives 0 and prints "0.00" with no minus sign. Texto groups thousands with
    // commas and always shows two decimals.
    void dinero_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("cero") << 0.0 << qint64(0) << "0.00";
        QTest::newRow("mil doscientos y medio") << 1200.5 << qint64(120050) << "1,200.50";
        QTest::newRow("medio centavo arriba") << 1.005 << qint64(101) << "1.01";
        QTest::newRow("un octavo") << 0.125 << qint64(13) << "0.13";
        QTest::newRow("negativo") << -16.0 << qint64(-1600) << "-16.00";
        QTest::newRow("medio negativo") << -0.025 << qint64(-3) << "-0.03";
        QTest::newRow("suma binaria") << 0.1 + 0.2 << qint64(30) << "0.30";
        QTest::newRow("millones") << 1234567.891 << qint64(123456789) << "1,234,567.89";
        QTest::newRow("casi medio centavo") << 2.675 << qint64(268) << "2.68";
        QTest::newRow("un centavo negativo") << -0.01 << qint64(-1) << "-0.01";
        QTest::newRow("menos de medio centavo negativo") << -0.004 << qint64(0) << "0.00";
        QTest::newRow("cientos de miles de millones") << 987654321098.76 << qint64(98765432109876) << "987,654,321,098.76";
        QTest::newRow("billones") << 5000000000000.5 << qint64(500000000000050) << "5,000,000,000,000.50";
    }
    void dinero()
    {
        QFETCH(double, valor);
        QFETCH(qint64, centavos);
        QFETCH(QString, texto);
        // The last two rows need 64-bit cents, for example 98765432109876, far beyond the range of
        // int.
        QCOMPARE(Dinero::De(valor).centavos(), centavos);
        QCOMPARE(Dinero::De(valor).Texto(), texto);
    }

    // Deleted and written anew on every run; the folder is made when
    // missing, for its owner alone; a folder that cannot be made fails
    // through the trap.
    void archivo()
    {
        // The folder must not exist yet, so the first Crear is the call that makes it; the
        // permission check depends on that.
        QVERIFY(!QDir(dir.filePath("Reportes")).exists());
        {
            ArchivoReporte f("ReporteVentas.htm");
            // Trap runs the lambda and returns false when it raised an error, which it leaves in
            // Err, as checked below.
            QVERIFY(Trap([&] {
                f.Crear();
                // The text is written as single bytes: "í" becomes byte 0xED, while € cannot be
                // written that way and so goes through Html first as a reference.
                f.Escribir(QString::fromUtf8("Artículo ") + Html(QString::fromUtf8("€")));
                f.Cerrar();
            }));
        }
        // The user bits are masked out and what remains must be exactly the owner's read, write
        // and execute, so group and others get nothing.
        QCOMPARE(QFileInfo(dir.filePath("Reportes")).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile r(dir.filePath("Reportes/ReporteVentas.htm"));
        QVERIFY(r.open(QIODevice::ReadOnly));
        QCOMPARE(r.readAll(), QByteArray("Art\xed" "culo &#8364;"));
        r.close();
        {
            // A second run over the existing file replaces its contents rather than appending:
            // only "x" is left.
            ArchivoReporte f("ReporteVentas.htm");
            QVERIFY(Trap([&] {
                f.Crear();
                f.Escribir("x");
                f.Cerrar();
            }));
        }
        QVERIFY(r.open(QIODevice::ReadOnly));
        QCOMPARE(r.readAll(), QByteArray("x"));
        r.close();

        QDir(dir.filePath("Reportes")).removeRecursively();
        {
            // With a file where the folder should be, making the folder fails.
            QFile blocker(dir.filePath("Reportes"));  // a file where the folder should be
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        ArchivoReporte f("ReporteVentas.htm");
        // Err is cleared first so that 75 can only come from this Crear, and cleared again after
        // so it does not carry into the next test.
        Err.Clear();
        QVERIFY(!Trap([&] { f.Crear(); }));
        QCOMPARE(Err.Number, 75L);
        Err.Clear();
    }

    // A run that fails leaves the last good file whole and nothing beside
    // it: a write refused on the way (the disk full), an error between the
    // pieces, a body that gave up, or a file never closed.
    void falloConservaElAnterior_data()
    {
        // como picks the failure: 0 a file size limit, 1 an error thrown after the 51st row, 2 a
        // body that returns false, 3 Crear and Escribir with no Cerrar and no EscribirReporte.
        QTest::addColumn<int>("como");
        QTest::newRow("escritura rechazada") << 0;
        QTest::newRow("error a medias") << 1;
        QTest::newRow("abandonado") << 2;
        QTest::newRow("sin cerrar") << 3;
    }
    void falloConservaElAnterior()
    {
        QFETCH(int, como);
        msgtest::install();
        {
            ArchivoReporte f("ReporteVentas.htm");
            // This first run leaves the good file that every failing run must keep.
            QVERIFY(EscribirReporte(f, [&] {
                f.Escribir("<HTML>el bueno</HTML>");
                return true;
            }));
        }
        const QString ruta = dir.filePath("Reportes/ReporteVentas.htm");
        auto leer = [&] {
            QFile r(ruta);
            return r.open(QIODevice::ReadOnly) ? r.readAll() : QByteArray();
        };
        QCOMPARE(leer(), QByteArray("<HTML>el bueno</HTML>"));
        // Each row is 35 characters, so fila is 3,500. Past 64 KiB (65,536) the 19th write fails.
        const QString fila = QString(" <tr bgcolor=BBBBBB><td>1</td></tr>").repeated(100);
        rlimit antes{};
        getrlimit(RLIMIT_FSIZE, &antes);
        // Going past RLIMIT_FSIZE raises SIGXFSZ, which would end the process; with the signal
        // ignored, the write fails instead.
        const auto senal = std::signal(SIGXFSZ, SIG_IGN);
        bool ok = false;
        {
            ArchivoReporte f("ReporteVentas.htm");
            // Here the object is destroyed while still open, and it must leave nothing behind.
            if (como == 3) {
                f.Crear();
                f.Escribir(fila);
            } else {
                if (como == 0) {
                    // No file may grow past 64 KiB: past it every write fails.
                    rlimit poco = antes;
                    poco.rlim_cur = 1 << 16;
                    QCOMPARE(setrlimit(RLIMIT_FSIZE, &poco), 0);
                }
                ok = EscribirReporte(f, [&] {
                    for (int i = 0; i < 100; ++i) {
                        f.Escribir(fila);
                        if (como == 1 && i == 50)
                            throw ado::Error{ado::err::InvalidNull, QStringLiteral("Uso no válido de Null")};
                    }
                    return como != 2;
                });
                // The limit is restored at once, so the reads and checks below and later tests are
                // not limited.
                setrlimit(RLIMIT_FSIZE, &antes);
            }
        }
        std::signal(SIGXFSZ, senal);
        // For como 3, ok is never assigned and stays false; for the others, EscribirReporte must
        // report the failure.
        QVERIFY(!ok);
        // Indexed by como: a body that gives up and a file never closed show no message.
        const QStringList esperados[] = {{QString::fromUtf8("Error inesperado N° 75. Error de acceso a la ruta o el archivo: ")
                                          + ruta},
                                         {QString::fromUtf8("Error inesperado N° 94. Uso no válido de Null")},
                                         {},
                                         {}};
        QCOMPARE(msgtest::texts(), esperados[como]);
        QCOMPARE(leer(), QByteArray("<HTML>el bueno</HTML>"));
        // Hidden files are listed too, so a leftover temporary file would show up beside the
        // report.
        QCOMPARE(QDir(dir.filePath("Reportes")).entryList(QDir::Files | QDir::Hidden), QStringList{"ReporteVentas.htm"});
        msgtest::uninstall();
    }

    // The view reads the single-byte file, takes the legacy bare colour,
    // saves a copy of the page and does nothing without a page or on Cancel.
    void navegador()
    {
        const QString pagina = dir.filePath("p.htm");
        {
            QFile f(pagina);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The bytes are written raw: 0xF3 is the single-byte "ó", and the colour has no "#".
            f.write("<HTML><BODY><table><tr bgcolor=BBBBBB><td>Descripci\xf3n</td></tr></table></BODY></HTML>");
        }
        QString respuesta;
        // Every dialog is answered with respuesta; while it is empty, that counts as Cancel.
        webtest::install([&](const webtest::Call&) { return respuesta; });
        WebBrowser w;
        w.SaveAs();
        w.Print(true);
        // With no page loaded, SaveAs and Print still open their dialogs (two recorded calls), and
        // the page they carry is empty.
        QCOMPARE(webtest::calls().size(), 2);
        QCOMPARE(webtest::calls()[0].page, QString());
        w.Navigate(pagina);
        QCOMPARE(w.LocationURL(), pagina);
        QCOMPARE(w.toPlainText().trimmed(), QString::fromUtf8("Descripción"));
        // The bare BBBBBB is taken as a hex colour.
        QVERIFY(w.toHtml().contains("#bbbbbb"));
        w.SaveAs();  // Cancel
        QCOMPARE(QDir(dir.path()).entryList({"*.htm"}), QStringList({"p.htm"}));
        respuesta = dir.filePath("guardada.htm");
        w.SaveAs();
        QFile g(respuesta);
        QVERIFY(g.open(QIODevice::ReadOnly));
        QVERIFY(g.readAll().contains("Descripci\xf3n"));
        w.Navigate(dir.filePath("no-existe.htm"));
        // A page that does not exist clears the location and the text rather than keeping the
        // previous page.
        QCOMPARE(w.LocationURL(), QString());
        QVERIFY(w.toPlainText().isEmpty());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstArchivosReporte t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_archivosreporte.moc"
