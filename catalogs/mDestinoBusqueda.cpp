/*
 * Lets one sale and one purchase invoice window register, as hooks, whether they are capturing and
 * how to write a party or article code into themselves. Search dialogs then deliver a picked code
 * with EntregarTercero or EntregarArticulo. Delivery goes ahead only while the matching invoice
 * reports that it is capturing, and the invoice's window comes to the front before the write.
 */
#include "mDestinoBusqueda.h"

#include "mEnganches.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// The invoice window's registration, as hooks.
struct Ganchos {
    Enganche<bool()> enCaptura;
    Enganche<void(const QString&)> ponerTercero;
    Enganche<void(const QString&)> ponerArticulo;
};

const Ganchos& ganchos(FacturaDestino f)
{
    // One set per kind; every value other than Venta selects compra.
    static const Ganchos venta, compra;
    return f == FacturaDestino::Venta ? venta : compra;
}

void AlFrente(QWidget* w)
{
    // Activates the nearest enclosing subwindow in its workspace, and stops there even when that
    // subwindow has no area; a widget outside any workspace is raised on its own.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
            if (QMdiArea* area = sub->mdiArea())
                area->setActiveSubWindow(sub);
            return;
        }
    w->raise();
    w->activateWindow();
}

// The window, when it still exists, comes to the front before the write.
std::function<void(const QString&)> AlFrenteY(const QPointer<QWidget>& ventana, std::function<void(const QString&)> poner)
{
    // An empty write hook stays empty instead of becoming a wrapper around nothing.
    if (!poner)
        return {};
    return [ventana, poner](const QString& codigo) {
        if (ventana)
            AlFrente(ventana);
        poner(codigo);
    };
}

bool Entregar(FacturaDestino f, const QString& codigo, Enganche<void(const QString&)> Ganchos::*poner)
{
    if (!FacturaEnCaptura(f))
        return false;
    // The member pointer picks the party hook or the article hook of that kind.
    return Llamar(ganchos(f).*poner, codigo);
}

}  // namespace

void RegistrarDestinoBusqueda(FacturaDestino f, const DestinoBusqueda& d)
{
    const Ganchos& g = ganchos(f);
    const QPointer<QWidget> ventana = d.ventana;
    // A window given at registration ends it when it goes.
    const bool vigilada = !ventana.isNull();
    std::function<bool()> enCaptura;
    if (d.enCaptura)
        enCaptura = [ventana, vigilada, en = d.enCaptura] { return !(vigilada && ventana.isNull()) && en(); };
    Enganchar(g.enCaptura, enCaptura);
    Enganchar(g.ponerTercero, AlFrenteY(ventana, d.ponerTercero));
    Enganchar(g.ponerArticulo, AlFrenteY(ventana, d.ponerArticulo));
}

void QuitarDestinoBusqueda(FacturaDestino f)
{
    const Ganchos& g = ganchos(f);
    // Clears all three hooks of that kind.
    Enganchar(g.enCaptura, {});
    Enganchar(g.ponerTercero, {});
    Enganchar(g.ponerArticulo, {});
}

bool FacturaEnCaptura(FacturaDestino f)
{
    const auto enCaptura = Enganchado(ganchos(f).enCaptura);
    // No hook means not capturing.
    return enCaptura && enCaptura();
}

bool EntregarTercero(FacturaDestino f, const QString& codigo) { return Entregar(f, codigo, &Ganchos::ponerTercero); }
bool EntregarArticulo(FacturaDestino f, const QString& codigo) { return Entregar(f, codigo, &Ganchos::ponerArticulo); }
