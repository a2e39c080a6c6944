// The search of flat networks for their representative NMMs.
#pragma once

#include "hostsync/identification.h"
#include "hostsync/selection_dialog.h"

namespace norvessa::hostsync {

class FlatNetworks {
public:
    FlatNetworks(Context& context, Sender& sender)
        : context_(context), sender_(sender), dialog_(context, [this] { searchInBackground(); }) {}

    size_t size() const { return networks_.size(); }
    size_t withoutAgent() const;
    size_t outstanding() const;
    bool hasMoreWork() const { return moreWork_; }
    SelectionDialog& dialog() { return dialog_; }

    /// These three need the databases held. A network has one record at most.
    void add(const tagHXQUEUEREC& request);
    void step();
    /// Nothing when no candidate asked this; else whether a pass should follow.
    std::optional<bool> onAnswer(const tagNETADDR& address, uint16_t requestId,
                                 const std::optional<SnmpValue>& answer);
    /// Drops the candidate with that address, if there is one.
    void forget(const tagNETADDR& address);
    bool awaits(uint16_t requestId) const;

    /// Lists the networks for the operator once all are without agent, or hands over when none is left.
    void afterStep();
    /// These take any address of the network.
    void finish(const tagNETADDR& address);
    void searchAgain(const tagNETADDR& address);
    bool isCheckingNamedRepresentative(const tagNETADDR& address);

private:
    enum class Source { CheckNamed, Scan, NamedAnswered };
    struct tagSUBNETWORKREC {
        tagNETADDR address;
        std::string name;
        WorkState state = Searching;
        Source source = Source::Scan;
        tagNETADDR cursor = {};
        std::vector<tagDEVWORKREC> candidates = {};
        size_t candidatesTaken = 0;
    };

    tagSUBNETWORKREC* find(const tagNETADDR& address);
    void addCandidate(tagSUBNETWORKREC& network, const tagNETADDR& address);
    bool collectCandidates(tagSUBNETWORKREC& network);
    void scan(tagSUBNETWORKREC& network);
    void sendWaiting(tagSUBNETWORKREC& network);
    void giveUp(tagSUBNETWORKREC& network);
    void searchInBackground();

    Context& context_;
    Sender& sender_;
    SelectionDialog dialog_;
    std::vector<tagSUBNETWORKREC> networks_;
    bool moreWork_ = false;
};

}
