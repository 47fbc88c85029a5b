// Proposal: turns a design into a priced proposal.
#include "proposal/app/CProposalApp.h"

wxIMPLEMENT_APP_NO_MAIN(proposal::CProposalApp);

int main(int argc, char** argv)
{
    return wxEntry(argc, argv);
}
