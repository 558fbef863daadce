#pragma once
// The global helper object: database statement helpers (myFib) and the
// stateless utility families, reached as members of Vsys.
#include "framework/core/myfibdatabase.h"
#include "framework/core/myfile.h"
#include "framework/core/mygraph.h"
#include "framework/core/mylogic.h"
#include "framework/core/mystr.h"
#include "framework/core/mysystem.h"
#include "framework/core/mytime.h"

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
