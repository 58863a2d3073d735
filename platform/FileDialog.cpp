/*
 * Adapts Qt's own file dialog for the program. A proxy model shows the date and folder-type
 * columns in the default locale, and the column widths are measured from sample texts. A one-shot
 * filter then widens the dialog at first show so all four columns fit. An application-wide filter
 * sets read-only on any QFileDialog as it shows. CommonDialog::ShowOpen runs the prepared dialog,
 * or a test responder in its place, and stores the chosen file's absolute path.
 */
#include "FileDialog.h"

#include "AppPath.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMimeDatabase>
#include <QPointer>
#include <QScrollBar>
#include <QTreeView>

namespace {

// These follow the column order of QFileSystemModel in the detail view.
enum Columna { Nombre, Tamano, Tipo, Modificado };

const QString kFormatoFecha = QStringLiteral("d MMM yyyy HH:mm");

// The file list as the dialog's model gives it, with its dates and folder
// type in the default locale.
class EnElIdioma : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only the display text of the date column, and of folder rows in the type column, is
    // replaced. Every other role and column, and any source that is not a QFileSystemModel, passes
    // through unchanged.
    QVariant data(const QModelIndex& i, int role) const override
    {
        const auto* archivos = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && archivos) {
            const QModelIndex fuente = mapToSource(i);
            if (i.column() == Modificado)
                return QLocale().toString(archivos->lastModified(fuente), kFormatoFecha);
            if (i.column() == Tipo && archivos->isDir(fuente))
                return QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment();
        }
        return QIdentityProxyModel::data(i, role);
    }
};

// Returns the widest of the texts plus twice the header margin. The first text is measured in the
// header's font as the column title and the rest in the view's font, so textos must not be empty.
int anchoColumna(const QTreeView* vista, const QStringList& textos)
{
    const QFontMetrics fm(vista->font());
    const QFontMetrics titulo(vista->header()->font());
    const int margen = 2 * vista->header()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, vista->header());
    int w = titulo.horizontalAdvance(textos.first()) + margen;
    for (const QString& t : textos.mid(1))
        w = qMax(w, fm.horizontalAdvance(t) + margen);
    return w;
}

// Once the dialog is laid out, it grows until the last column ends in sight
// (the header would rather shrink that column to the list's width).
class AnchoDeColumnas : public QObject {
public:
    AnchoDeColumnas(QTreeView* vista, int columnas, QObject* parent) : QObject(parent), vista_(vista), columnas_(columnas) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && vista_) {
            auto* d = static_cast<QWidget*>(o);
            // falta is how many pixels the view still lacks to hold the summed columns, both frame
            // edges and the vertical scroll bar. For example, columns 700, frame 1, scroll bar 16
            // and a view 650 wide give 68, so the dialog grows by 68.
            const int falta = columnas_ + 2 * vista_->frameWidth() + vista_->verticalScrollBar()->sizeHint().width() - vista_->width();
            if (falta > 0)
                d->resize(d->width() + falta, d->height());
            // The filter deletes itself after the first Show, so later shows keep whatever size
            // the user gives the dialog.
            deleteLater();
        }
        // Returning false lets the Show event still reach the dialog.
        return false;
    }

private:
    QPointer<QTreeView> vista_;
    int columnas_;
};

}  // namespace

void PrepararDialogoArchivos(QFileDialog& d)
{
    // The tree view looked up below exists only in Qt's own dialog, not in the desktop's.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setOption(QFileDialog::ReadOnly);
    d.setViewMode(QFileDialog::Detail);
    // The proxy is parented to d, so it is deleted with the dialog.
    d.setProxyModel(new EnElIdioma(&d));
    auto* vista = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    // Without the detail view the proxy still applies, but the column widths are left as they are.
    if (!vista || !vista->model())
        return;
    const QAbstractItemModel* m = vista->model();
    QHeaderView* h = vista->header();
    auto titulo = [m](int c) { return m->headerData(c, Qt::Horizontal).toString(); };
    QStringList fechas{titulo(Modificado)};
    // Adds one date per month, each on the 28th at 23:59, so the longest month name, together with
    // two-digit day and hour, gives the widest date.
    for (int mes = 1; mes <= 12; ++mes)
        fechas << QLocale().toString(QDateTime(QDate(2000, mes, 28), QTime(23, 59)), kFormatoFecha);
    QStringList tipos{titulo(Tipo), QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment()};
    for (const char* imagen : {"image/png", "image/jpeg", "image/gif", "image/bmp"})
        tipos << QMimeDatabase().mimeTypeForName(QLatin1String(imagen)).comment();
    // The size column only grows to fit its title and never shrinks below its current width.
    h->resizeSection(Tamano, qMax(h->sectionSize(Tamano), anchoColumna(vista, {titulo(Tamano)})));
    h->resizeSection(Tipo, anchoColumna(vista, tipos));
    const int fecha = anchoColumna(vista, fechas);
    h->resizeSection(Modificado, fecha);
    // Totals the width all four columns need, with the name column at its current size and the
    // date column at its measured width.
    const int columnas = h->sectionSize(Nombre) + h->sectionSize(Tamano) + h->sectionSize(Tipo) + fecha;
    // The filter is parented to d, so it goes away with the dialog even if the dialog never shows.
    d.installEventFilter(new AnchoDeColumnas(vista, columnas, &d));
}

namespace {

// Made read-only as it is about to show, whoever made it.
class SoloLectura : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* d = qobject_cast<QFileDialog*>(o))
                d->setOption(QFileDialog::ReadOnly);
        return false;
    }
};

}  // namespace

void DialogosDeArchivosSoloLectura()
{
    // QPointer becomes null if the filter is deleted, which lets a later call install it again. A
    // call made while the filter lives does nothing.
    static QPointer<SoloLectura> filtro;
    // Without an application object there is nothing to install the filter on, so the call returns
    // and can be repeated later.
    if (filtro || !QCoreApplication::instance())
        return;
    filtro = new SoloLectura(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filtro);
}

// One responder is shared by every CommonDialog. While the function is empty, the real dialog
// runs.
static std::function<QString(const QString&)>& responder()
{
    static std::function<QString(const QString&)> r;
    return r;
}

void CommonDialog::setResponderForTest(std::function<QString(const QString&)> r) { responder() = std::move(r); }

void CommonDialog::ShowOpen(QWidget* parent)
{
    QString chosen;
    if (responder()) {
        chosen = responder()(InitDir);
    } else {
        // A folder that is missing would open the current one with its name
        // typed as the file's.
        QFileDialog d(parent, QStringLiteral("Abrir"), QFileInfo(InitDir).isDir() ? InitDir : AppPath());
        // ExistingFile accepts only a file that already exists.
        d.setFileMode(QFileDialog::ExistingFile);
        PrepararDialogoArchivos(d);
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
            chosen = d.selectedFiles().first();
    }
    // An empty answer, from Cancel or from the responder, leaves FileName unchanged.
    if (chosen.isEmpty())
        return;
    // absoluteFilePath resolves a relative answer from the responder against the current
    // directory.
    FileName = QFileInfo(chosen).absoluteFilePath();
}
