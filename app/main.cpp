#include "app/application.h"
#include "app/uMain.h"

int main(int argc, char* argv[]) {
    korveline::app::Application application(argc, argv);
    application.Initialize();
    application.CreateForm(korveline::app::Form1);
    return application.Run();
}
