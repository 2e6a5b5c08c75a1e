export const REPORT_THROTTLE_MS = 5000;

/**
 * Decides whether a report of a company is due: the same uuid is reported at
 * most once in five seconds, another uuid at once. The decision is recorded
 * before the call is made, so overlapping triggers send one request.
 */
export function createReportThrottle(now: () => number = Date.now, windowMs = REPORT_THROTTLE_MS) {
  let last: { uuid: string; at: number } | null = null;
  return (uuid: string): boolean => {
    const time = now();
    if (last && last.uuid === uuid && time - last.at < windowMs) return false;
    last = { uuid, at: time };
    return true;
  };
}
