#include "Cuadros.h"
#include "FileDialog.h"
#include "Idioma.h"
#include "KeyFilter.h"
#include "Twips.h"
#include "frmIntro.h"
#include "fOpciones.h"
#include "mCatalogos.h"
#include "mCompras.h"
#include "mCuentas.h"
#include "mDestinoBusqueda.h"
#include "mFacturacion.h"
#include "mMenusAdministracion.h"
#include "mMenusReportes.h"
#include "mVentanas.h"
#include "msgbox.h"

#include <QApplication>

#include <clocale>
#include <sys/stat.h>

int main(int argc, char* argv[])
{
    // What the program creates (the files beside the store, the reports
    // and their folder, a page saved) is for its owner alone.
    umask(077);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvik"));
    // The application object takes the C library's locale from the
    // environment; numbers in the boxes, statements and files keep the
    // point whatever the shop's machine is set to.
    std::setlocale(LC_NUMERIC, "C");
    twips::fitToFont();

    // Qt's own dialogs, calendars and file lists in Spanish, and the
    // program's icon on every window.
    idioma::UsarEspanol();
    PonerIconoDelPrograma();

    // A file dialog chooses a file, it never renames, deletes or makes one.
    DialogosDeArchivosSoloLectura();
    // No box takes a NUL or another control character, however it came.
    KeepControlsOutOfEveryBox();
    // Boxes and the wait cursor on the screen.
    InstalarCuadros();
    // Each click or key is one action, which tells a failure once.
    accion::Vigilar();

    // The main window's items reach the windows of the other subsystems
    // through their openers (frmContenedor.h).
    RegistrarMenusCatalogos();
    RegistrarBusquedas();
    RegistrarMenusFacturacion();
    RegistrarMenusCompras();
    RegistrarMenusCuentas();
    RegistrarMenusReportes();
    RegistrarMenusAdministracion();

    Ventana<frmIntro>().show();
    return app.exec();
}
