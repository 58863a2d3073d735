// The stock card of one article: header, picture, every Kardex row of the
// code in tCodigo_art, and receipts and withdrawals by hand. The buttons
// bRecibir_Retirar(0) "Recibir" and (1) "Retirar" are named
// "bRecibir_Retirar0" and "bRecibir_Retirar1".
#pragma once

#include "mFormularios.h"
#include "mUnidad.h"
#include "ui_fKardex.h"

#include <QWidget>

class fKardex : public QWidget, public VentanaActivable, public Ui_fKardex {
    Q_OBJECT
public:
    fKardex();

    void CargarKardex();
    void LimpiarArticulo();
    // The load of the card: movements, header and picture of the code.
    void CambioCodigo();
    // A receipt or withdrawal by hand; first, a movement of this card whose
    // commit went unconfirmed is looked for, and the press ends there.
    void RecibirRetirar(int index);

    void alActivar() override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    QSize sizeHint() const override { return diseno; }

private:
    bool mostrada_ = false;
    UnidadPendiente pendiente_;
};

// True while the article window is open and shown, minimised included.
bool ArticulosVisible();
