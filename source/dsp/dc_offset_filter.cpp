#include "dc_offset_filter.h"

#include "coefficient_sets.h"
#include "denormal_guard.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr int32_t kBassMode = 0;
constexpr int32_t kMediumMode = 1;
constexpr int32_t kFastMode = 2;

constexpr float kFullGain = 1.0f;
constexpr float kGainFloor = 0.001f;     // -60 dB
constexpr float kFadesPerSecond = 20.0f; // one fade lasts 50 ms

} // namespace

DcOffsetFilter::DcOffsetFilter () = default;

DcOffsetFilter::~DcOffsetFilter ()
{
	delete[] b;
	delete[] a;
	releaseChannelStates ();
}

//------------------------------------------------------------------------
// Set-up
//------------------------------------------------------------------------

void DcOffsetFilter::setInputChannelCount (int32_t count)
{
	releaseChannelStates ();
	if (!allocateChannelStates (count > 0 ? count : 0))
		releaseChannelStates ();
}

void DcOffsetFilter::setOutputChannelCount (int32_t count)
{
	outputChannels = count > 0 ? count : 0;
}

void DcOffsetFilter::setSampleRate (float rate)
{
	sampleRate = rate;
	resetRamp (rate);
	reloadPath ();
}

bool DcOffsetFilter::allocateChannelStates (int32_t count)
{
	// The pointer array is zero-filled, so releaseChannelStates can clean up
	// after a failure part-way through the blocks.
	state = new (std::nothrow) double*[count]();
	lastOutput = new (std::nothrow) double[count]();
	if (state == nullptr || lastOutput == nullptr)
		return false;
	inputChannels = count;
	for (int32_t i = 0; i < count; ++i)
	{
		state[i] = new (std::nothrow) double[3]();
		if (state[i] == nullptr)
			return false;
	}
	return true;
}

void DcOffsetFilter::releaseChannelStates ()
{
	if (state != nullptr)
	{
		for (int32_t i = 0; i < inputChannels; ++i)
			delete[] state[i];
		delete[] state;
	}
	delete[] lastOutput;
	state = nullptr;
	lastOutput = nullptr;
	inputChannels = 0;
}

//------------------------------------------------------------------------
// Path selection and coefficient loads
//------------------------------------------------------------------------

void DcOffsetFilter::reloadPath ()
{
	switch (mode)
	{
		case kBassMode: loadBassCoefficients (); break;
		case kMediumMode: loadMediumCoefficients (); break;
		case kFastMode: loadFastCoefficients (); break;
		default: break; // no set for this mode: the set in force stays
	}
	if (bypass)
		column = &DcOffsetFilter::bypassColumn;
	else
		column = (a != nullptr && b != nullptr) ? &DcOffsetFilter::filterColumn : nullptr;
}

void DcOffsetFilter::loadBassCoefficients ()
{
	loadCoefficients (kBassMode);
}

void DcOffsetFilter::loadMediumCoefficients ()
{
	loadCoefficients (kMediumMode);
}

void DcOffsetFilter::loadFastCoefficients ()
{
	loadCoefficients (kFastMode);
}

void DcOffsetFilter::loadCoefficients (int32_t modeOfSet)
{
	CoefficientSet set;
	if (!findCoefficientSet (designRateFor (sampleRate, modeOfSet), set))
		return;
	double* newA = new (std::nothrow) double[4]();
	double* newB = new (std::nothrow) double[4]();
	if (newA == nullptr || newB == nullptr)
	{
		// Out of memory: the set in force stays in force.
		delete[] newA;
		delete[] newB;
		return;
	}
	delete[] a;
	delete[] b;
	a = newA;
	b = newB;
	a[0] = set.a0;
	a[1] = set.a1;
	a[2] = set.a2;
	a[3] = set.a3;
	b[0] = set.b0;
	b[1] = set.b1;
	b[2] = set.b2;
	b[3] = set.b3;
}

//------------------------------------------------------------------------
// Block run
//------------------------------------------------------------------------

void DcOffsetFilter::process (float** inputs, float** outputs, int32_t numSamples)
{
	ScopedDenormalFlush flushDenormals;
	if (column == nullptr || inputChannels == 0)
	{
		writeSilence (outputs, numSamples);
	}
	else
	{
		for (int32_t k = 0; k < numSamples; ++k)
			(this->*column) (inputs, outputs, k);
		restartChannelsThatAreNotFinite ();
	}
	applyRamp (outputs, numSamples);
}

void DcOffsetFilter::restartChannelsThatAreNotFinite ()
{
	for (int32_t i = 0; i < inputChannels; ++i)
	{
		double* s = state[i];
		if (std::isfinite (s[0]) && std::isfinite (s[1]) && std::isfinite (s[2]))
			continue;
		s[0] = 0.0;
		s[1] = 0.0;
		s[2] = 0.0;
	}
}

void DcOffsetFilter::filterColumn (float** inputs, float** outputs, int32_t k)
{
	const double b0 = b[0], b1 = b[1], b2 = b[2], b3 = b[3];
	const double a1 = a[1], a2 = a[2], a3 = a[3];
	for (int32_t i = 0; i < inputChannels; ++i)
	{
		double* s = state[i];
		const double x = inputs[i][k];
		const double y = (x * b0) + s[0];
		s[0] = ((x * b1) - (y * a1)) + s[1];
		s[1] = ((x * b2) - (y * a2)) + s[2];
		s[2] = (x * b3) - (y * a3);
		lastOutput[i] = y;
	}
	int32_t i = 0; // j mod inputChannels, without a division per sample
	for (int32_t j = 0; j < outputChannels; ++j)
	{
		outputs[j][k] = static_cast<float> (lastOutput[i]);
		if (++i == inputChannels)
			i = 0;
	}
}

void DcOffsetFilter::bypassColumn (float** inputs, float** outputs, int32_t k)
{
	int32_t i = 0; // j mod inputChannels
	for (int32_t j = 0; j < outputChannels; ++j)
	{
		// Copied as bits: NaN payloads and signed zeros pass unchanged.
		std::memcpy (&outputs[j][k], &inputs[i][k], sizeof (float));
		if (++i == inputChannels)
			i = 0;
	}
}

void DcOffsetFilter::writeSilence (float** outputs, int32_t numSamples)
{
	for (int32_t j = 0; j < outputChannels; ++j)
		for (int32_t k = 0; k < numSamples; ++k)
			outputs[j][k] = 0.0f;
}

//------------------------------------------------------------------------
// Change crossfade
//------------------------------------------------------------------------

void DcOffsetFilter::setBypass (bool newBypass)
{
	if (newBypass == bypass)
		return;
	bypass = newBypass;
	markChangePending ();
}

void DcOffsetFilter::setMode (int32_t newMode)
{
	if (newMode == mode)
		return;
	mode = newMode;
	markChangePending ();
}

void DcOffsetFilter::markChangePending ()
{
	// From idle or a fade-out this only (re)states the fade-out; during a
	// fade-in it turns the crossfade around, so that the change reaches the
	// path at the next floor instead of being dropped.
	changePending = true;
	fadingOut = true;
}

void DcOffsetFilter::applyChange ()
{
	changePending = false;
	fadingOut = true;
	gain = kFullGain;
	reloadPath ();
}

void DcOffsetFilter::resetRamp (float rate)
{
	gain = kFullGain;
	gainFloor = kGainFloor;
	const float factor = powf (kGainFloor, kFadesPerSecond / rate);
	// A rate that is not positive and finite (or so large that the factor
	// rounds to 1) gives a factor that would never reach the floor or full
	// gain: 0 instead makes a crossfade switch at the end of its first block.
	rampFactor = (factor >= 0.0f && factor < kFullGain) ? factor : 0.0f;
}

void DcOffsetFilter::applyRamp (float** outputs, int32_t numSamples)
{
	if (!changePending)
		return;
	if (fadingOut)
		fadeOut (outputs, numSamples);
	else
		fadeIn (outputs, numSamples);
}

void DcOffsetFilter::fadeOut (float** outputs, int32_t numSamples)
{
	for (int32_t k = 0; k < numSamples; ++k)
	{
		const float g = rampFactor * gain;
		gain = g > gainFloor ? g : gainFloor;
		scaleColumn (outputs, k);
	}
	if (gain > gainFloor)
		return;
	reloadPath ();
	fadingOut = false;
}

void DcOffsetFilter::fadeIn (float** outputs, int32_t numSamples)
{
	const float fadeInEnd = kFullGain - gainFloor;
	for (int32_t k = 0; k < numSamples; ++k)
	{
		const float g = (kFullGain - rampFactor) + (rampFactor * gain);
		gain = g >= fadeInEnd ? kFullGain : g;
		scaleColumn (outputs, k);
	}
	if (gain < fadeInEnd)
		return;
	fadingOut = true;
	changePending = false;
}

void DcOffsetFilter::scaleColumn (float** outputs, int32_t k)
{
	for (int32_t j = 0; j < outputChannels; ++j)
		outputs[j][k] = gain * outputs[j][k];
}
