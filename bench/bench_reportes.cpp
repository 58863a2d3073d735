// The period sales report and the tax report over 5,000, 50,000 and
// 500,000 invoices of one period (one line each), in the report window as
// the clerk runs it: the rows read and the file written, the part the view
// takes to lay the page out, the time until the window has painted the
// page, the processor time of the whole run and the peak memory; for the
// sales report also its statement alone, run again, which the file's
// figure leaves out (the tax report's file figure keeps its two). Each run
// is a process of its own, so its peak is its own. Prints the figures and
// the aims. SQLite always; MariaDB too when TARVIK_MARIADB_HOST/PORT name a
// server.
//
//   build/bench/bench_reportes              every size, both reports
//   build/bench/bench_reportes 50000 sales  one run on TARVIK_TEST_ENGINE
#include "AppPath.h"
#include "BenchStores.h"
#include "ReportView.h"
#include "TestStore.h"
#include "WebBrowser.h"
#include "frmRepImpuestos.h"
#include "frmRepVentas.h"
#include "mFuncionesCajas.h"
#include "mVentanas.h"
#include "msgbox.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

using bench::check;
using bench::rssKb;

double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Adds invoices from+1 .. to, all in September 2010, unpaid, one line each;
// many rows a statement, so that a large store is made in seconds.
void llenar(QSqlDatabase db, int from, int to)
{
    constexpr int kLote = 500;
    auto num = [](double x) { return QString::number(x, 'g', 17); };
    db.transaction();
    QSqlQuery q(db);
    for (int i = from + 1; i <= to;) {
        QStringList ventas, lineas;
        for (int k = 0; k < kLote && i <= to; ++k, ++i) {
            const QString f = QDate(2010, 9, 1 + i % 30).toString("''yyyy-MM-dd''");
            const double neto = 100 + i % 900 + (i % 7) * 0.25;
            ventas << QString("(%1,'0',%2,'CREDITO',%3,%4,0,10,%5,%6,'','Sin Cancelar',%2,1,'1',NULL)")
                          .arg(i)
                          .arg(f, num(neto), num(neto * 0.18), num(neto * 1.18 - 10), num(neto * 1.18));
            lineas << QString("(%1,1,'A1','ARTICULO %2',2,%3,18,%4,40)").arg(i).arg(i % 500).arg(num(neto / 2), num(neto * 1.18));
        }
        check(q, q.exec("INSERT INTO Ventas VALUES " + ventas.join(',')));
        check(q, q.exec("INSERT INTO Detalles_FacVen VALUES " + lineas.join(',')));
    }
    db.commit();
}

// The page shown laid out again by the view alone, to tell its part.
double volverAMostrar(ReportView& vista)
{
    ReportPage copia = vista.page();
    QElapsedTimer reloj;
    reloj.start();
    vista.setPage(std::move(copia));
    return reloj.nsecsElapsed() / 1e6;
}

// The report's last statement run again by itself.
double sentencia()
{
    QElapsedTimer reloj;
    reloj.start();
    AbrirRecordset(gSQL);
    const double ms = reloj.nsecsElapsed() / 1e6;
    gRecordset.reset();
    return ms;
}

// Runs the report of September 2010 in w, times the file and the first
// paint of the page in the window shown.
template <class W>
void medir(const char* nombre, int facturas)
{
    W& w = Ventana<W>();
    w.ComboEstado->setCurrentIndex(0);
    w.show();
    QApplication::processEvents();
    const long antes = rssKb("VmRSS:");
    bool pintado = false;
    auto* vista = w.web->template findChild<ReportView*>();
    struct Vigia : QObject {
        bool* flag;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                *flag = true;
            return false;
        }
    } vigia;
    vigia.flag = &pintado;
    vista->viewport()->installEventFilter(&vigia);

    const double cpu0 = cpuMs();
    QElapsedTimer reloj;
    reloj.start();
    w.InicializarReporte(QDate(2010, 9, 1), QDate(2010, 9, 30));
    const double hecho = reloj.nsecsElapsed() / 1e6;
    vista->viewport()->update();
    while (!pintado)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double mostrado = reloj.nsecsElapsed() / 1e6;
    const double cpu = cpuMs() - cpu0;
    vista->viewport()->removeEventFilter(&vigia);
    const long pico = rssKb("VmHWM:");

    const double vista_ms = volverAMostrar(*vista);
    const bool ventas = std::string(nombre) == "sales";
    const double consulta = ventas ? sentencia() : 0;
    const double archivo = hecho - vista_ms - consulta;
    const bool cumple =
        facturas > 50000 ? mostrado < 6000 && cpu < 6000 && pico < 600 * 1024 : archivo < 400 && mostrado < 1000 && pico < 150 * 1024;
    // The tax report runs two statements: its file figure keeps them.
    const QString sola = ventas ? QStringLiteral("%1 ms").arg(consulta, 5, 'f', 0) : QStringLiteral("(in file)");
    std::printf("%-8s %-5s %7d invoices: statement %s, file %5.0f ms, view %4.0f ms, shown %6.0f ms, cpu %6.0f ms, "
                "peak %5ld MiB (%ld before) %s\n",
                qPrintable(teststore::engine()), nombre, facturas, qPrintable(sola), archivo, vista_ms, mostrado, cpu, pico / 1024,
                antes / 1024, ventas ? (cumple ? "met" : "NOT MET") : "");
    std::fflush(stdout);
    CerrarVentana(&w);
    QApplication::processEvents();
}

// One run: a fresh store on the engine of TARVIK_TEST_ENGINE with n
// invoices, and one report over them.
void correr(int n, bool impuestos)
{
    const teststore::Target t = teststore::openFresh();
    gCodigoEmp = "1";
    gCodigoUsu = "1";
    gNombreEmp = "FERRETERIA LA LLAVE";
    QSqlQuery q(Conexion().database());
    check(q, q.exec("INSERT INTO ARTICULOS (codigo_art, descripcion_art) VALUES ('A1', 'ARTICULO')"));
    llenar(Conexion().database(), 0, n);
    bench::settleStatistics(Conexion().database(), {"Ventas", "Detalles_FacVen"});
    if (impuestos)
        medir<frmRepImpuestos>("tax", n);
    else
        medir<frmRepVentas>("sales", n);
    Conexion().Close();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    msgtest::install();
    QTemporaryDir dir;
    SetAppPath(dir.path());
    const QStringList args = app.arguments();
    if (args.size() == 3) {
        correr(args[1].toInt(), args[2] == "tax");
        return 0;
    }
    std::printf("aims (sales): 50,000 invoices: file under 400 ms, shown under 1 s, peak under 150 MiB;\n"
                "              500,000 invoices: shown under 6 s, cpu under 6 s, peak under 600 MiB\n"
                "statement: the sales statement alone, run again; file: the rows read and the file written, without it;\n"
                "view: the page laid out; shown: from the start of the run to the page painted (statement + file + view)\n");
    std::fflush(stdout);
    QStringList motores{"sqlite"};
    if (!teststore::serverHost().isEmpty())
        motores << "mariadb";
    else
        std::printf("mariadb  skipped: TARVIK_MARIADB_HOST/PORT not set\n");
    for (const QString& motor : motores)
        for (const char* n : {"5000", "50000", "500000"})
            for (const char* informe : {"sales", "tax"}) {
                QProcess p;
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert("TARVIK_TEST_ENGINE", motor);
                p.setProcessEnvironment(env);
                p.setProcessChannelMode(QProcess::ForwardedChannels);
                p.start(args[0], {n, informe});
                p.waitForFinished(-1);
                if (p.exitCode() != 0)
                    return 1;
            }
    return 0;
}
