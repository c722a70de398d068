#pragma once

#include <cstdio>

namespace host {

/** A one-line progress bar on standard error, redrawn in place; silent when not enabled. */
class ProgressBar
{
public:
	explicit ProgressBar (bool enabled);
	~ProgressBar ();

	/** share from 0 to 1; redraws only when the shown percentage changes. */
	void update (double share);

	/** True when standard error is a terminal. */
	static bool terminalAttached ();

private:
	bool enabled;
	int shownPercent = -1;
};

} // namespace host
