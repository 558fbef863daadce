#pragma once
// The global helper object: database statement helpers (myFib) and the
// stateless utility families, reached as members of Vsys.
#include "framework/util/myfibdatabase.h"
#include "framework/util/myfile.h"
#include "framework/util/mygraph.h"
#include "framework/util/mylogic.h"
#include "framework/util/mystr.h"
#include "framework/util/mysystem.h"
#include "framework/util/mytime.h"

class TVsys {
public:
    Tmysystem mySystem;
    TmyFibDataBase myFib;
    TmyStr myStr;
    Tmyfile myFile;
    Tmytime myTime;
    TmyGraph myGraph;
    TmyLogic myLogic;
};

// Created at load, never freed. Each deliverable has its own.
extern TVsys* const Vsys;
