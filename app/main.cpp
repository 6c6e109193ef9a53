#include "app/OrvexMain.h"

int main(int argc, char** argv)
{
    return orvex::OrvexMain(argc, argv);
}
