// The list windows over big stores, each engine in a process of its own so
// that the peak memory is the run's own:
//   the article list of 100,000 articles, against the plain read of the
//   same rows into texts in the same run (best of three each);
//   the sales invoice list of 1,000,000 invoices of a shop of 100 clients and
//   of one of 1,000, each store made by the set-up and grown from its seed
//   rows: opened after signing in again (filled and its visible rows
//   painted), reloaded twice as when the window is activated again with
//   nothing changed, and scrolled to its end; the peak memory of those
//   steps.
// SQLite always; MariaDB too when TARVIK_MARIADB_HOST/PORT name a server.
// Aims: articles under 250 ms and within 1.5x the plain read; invoices
// under 2.5 s on SQLite and 4 s on MariaDB, with a peak under 700 MiB.
//
//   build/bench/bench_listview                    every list, both engines
//   build/bench/bench_listview facturas 100       one run on TARVIK_TEST_ENGINE
#include "BenchStores.h"
#include "ListView.h"
#include "StatusBar.h"
#include "TestStore.h"
#include "fAdmArt.h"
#include "fAdmVentas.h"
#include "mFuncionesCajas.h"
#include "mVentanas.h"
#include "msgbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

namespace {

// The plain read names the table as the server stores it (MariaDB table
// names are case-sensitive; the data layer maps them itself).
const char* const kRawSql = "Select codigo_art,descripcion_art,precio_venta1,Precio_venta2,precio_venta3,Cantidad,"
                            "stock_minimo,imagen_art from ARTICULOS";
const int kArticles = 100000;
const int kInvoices = 1000000;
const int kRuns = 3;

using bench::check;
using bench::rssKb;

// The list just filled shows rows, and no box said anything.
void mustList(fAdmBase& w, int rows)
{
    if (w.lvw->count() != rows || w.sb->text() != QString("%1 elemento(s) encontrado(s)").arg(rows) || !gRecordset
        || gRecordset->RecordCount() != rows || !msgtest::texts().isEmpty()) {
        std::fprintf(stderr, "the list shows %d rows, status \"%s\"; %s\n", w.lvw->count(), qPrintable(w.sb->text()),
                     qPrintable(msgtest::texts().join(" / ")));
        std::exit(1);
    }
}

// The article list as its window fills it, against every value of the same
// rows read as text.
void articulos()
{
    teststore::openFresh();
    bench::seedArticles(Conexion().database(), kArticles);
    // Memory first, while nothing big was freed that the fill could reuse.
    const long before = rssKb("VmRSS:");
    bench::resetPeak();
    fAdmArt& w = Ventana<fAdmArt>();
    w.resize(1000, 600);
    w.show();  // outside the workspace the list fills when shown
    QApplication::processEvents();
    mustList(w, kArticles);
    const long held = rssKb("VmRSS:") - before, peak = rssKb("VmHWM:") - before;

    double plainBest = 1e18, fillBest = 1e18, paintBest = 1e18;
    for (int r = 0; r < kRuns; ++r) {
        gRecordset.reset();
        w.lvw->clear();
        QElapsedTimer t;
        t.start();
        {
            QSqlQuery q(Conexion().database());
            q.setForwardOnly(true);
            check(q, q.exec(kRawSql));
            QVector<QStringList> rows;
            while (q.next()) {
                QStringList cells;
                cells.reserve(8);
                for (int i = 0; i < 8; ++i)
                    cells.append(q.value(i).toString());
                rows.append(std::move(cells));
            }
            if (rows.size() != kArticles) {
                std::fprintf(stderr, "plain read gave %lld rows\n", qlonglong(rows.size()));
                std::exit(1);
            }
            plainBest = std::min(plainBest, t.nsecsElapsed() / 1e6);
        }

        t.restart();
        w.cargarListView();
        fillBest = std::min(fillBest, t.nsecsElapsed() / 1e6);
        mustList(w, kArticles);
        t.restart();
        w.grab();
        w.lvw->scrollToBottom();
        w.grab();
        w.lvw->scrollToTop();
        paintBest = std::min(paintBest, t.nsecsElapsed() / 1e6);
    }
    const double ratio = fillBest / plainBest;
    std::printf("%-8s article list of %d articles: %.1f ms (aim < 250), plain read %.1f ms, ratio %.2f (aim <= 1.5) %s; "
                "paint, scroll to the end and paint %.1f ms\n",
                qPrintable(teststore::engine()), kArticles, fillBest, plainBest, ratio,
                fillBest < 250 && ratio <= 1.5 ? "met" : "NOT MET", paintBest);
    std::printf("%-8s memory: the first fill holds %ld MiB, its peak %ld MiB above what was there\n", qPrintable(teststore::engine()),
                held / 1024, peak / 1024);
    CerrarVentana(&w);
    gRecordset.reset();
    Conexion().Close();
}

// The sales list of a store of a million invoices of so many clients, as
// the clerk opens it after signing in.
void facturas(int clientes)
{
    const teststore::Target t = teststore::openFresh();
    gCodigoEmp = "1";
    gCodigoUsu = "1";
    bench::seedClients(Conexion().database(), clientes);
    bench::seedInvoices(Conexion().database(), 0, kInvoices, clientes, 97);
    bench::settleStatistics(Conexion().database(), {"CLIENTES", "Ventas"});
    Conexion().Close();
    teststore::openOn(Conexion(), t);
    QApplication::processEvents();

    const long before = rssKb("VmRSS:");
    bench::resetPeak();
    QElapsedTimer reloj;
    reloj.start();
    fAdmVentas& w = Ventana<fAdmVentas>();
    w.resize(1000, 600);
    w.show();  // outside the workspace the list fills when shown
    w.grab();
    const double abierta = reloj.nsecsElapsed() / 1e6;
    mustList(w, kInvoices);
    const long held = rssKb("VmRSS:");

    reloj.restart();
    w.cargarListView();
    w.grab();
    const double recargada = reloj.nsecsElapsed() / 1e6;
    mustList(w, kInvoices);
    reloj.restart();
    w.cargarListView();
    w.grab();
    const double otraVez = reloj.nsecsElapsed() / 1e6;
    mustList(w, kInvoices);

    reloj.restart();
    w.lvw->scrollToBottom();
    w.grab();
    const double final = reloj.nsecsElapsed() / 1e6;
    const long peak = rssKb("VmHWM:");
    const double meta = teststore::mariadb() ? 4000 : 2500;
    std::printf("%-8s invoice list of %d invoices, %d clients: opened, filled and painted %.0f ms, reloaded and painted %.0f ms "
                "(aim < %.0f) %s; reloaded again %.1f ms; scrolled to the end and painted %.1f ms\n",
                qPrintable(teststore::engine()), kInvoices, clientes, abierta, recargada, meta,
                std::max(abierta, recargada) < meta ? "met" : "NOT MET", otraVez, final);
    std::printf("%-8s memory: %ld MiB before, %ld MiB with the list open, peak %ld MiB (aim < 700) %s\n",
                qPrintable(teststore::engine()), before / 1024, held / 1024, peak / 1024, peak < 700 * 1024 ? "met" : "NOT MET");
    CerrarVentana(&w);
    gRecordset.reset();
    Conexion().Close();
}

}  // namespace

int main(int argc, char** argv)
{
    const bench::WindowsBench b(argc, argv);
    const QStringList args = b.app.arguments();
    if (args.size() >= 2) {
        if (args[1] == "facturas")
            facturas(args.value(2, "1000").toInt());
        else
            articulos();
        return 0;
    }
    return bench::eachEngineApart({"articulos"}) || bench::eachEngineApart({"facturas", "100"})
           || bench::eachEngineApart({"facturas", "1000"});
}
