// When the page's own downloads have gone quiet: no resource (module, call,
// image) has finished for a while. The first screen of the signed-in
// application is up long before its data and its screen's modules are in; the
// worker's installation, which fetches the whole precache list, waits for them.

/** Calls `onDownload` each time a resource finishes; returns the unsubscribe. */
export type DownloadWatch = (onDownload: () => void) => () => void;

/** The browser's resource timing entries, one per finished download. */
export const resourceTimingWatch: DownloadWatch = (onDownload) => {
  if (typeof PerformanceObserver === "undefined") return () => undefined;
  const observer = new PerformanceObserver(() => onDownload());
  try {
    observer.observe({ type: "resource" });
  } catch {
    return () => undefined;
  }
  return () => observer.disconnect();
};

/**
 * Settles once `quietMs` have passed without a finished download, or after
 * `longestMs` at the most (a page that polls never goes quiet).
 */
export function downloadsSettled(quietMs: number, longestMs: number, watch: DownloadWatch = resourceTimingWatch): Promise<void> {
  return new Promise((resolve) => {
    let quiet: ReturnType<typeof setTimeout> | undefined;
    const settle = () => {
      clearTimeout(quiet);
      clearTimeout(longest);
      stop();
      resolve();
    };
    const longest = setTimeout(settle, longestMs);
    const restart = () => {
      clearTimeout(quiet);
      quiet = setTimeout(settle, quietMs);
    };
    const stop = watch(restart);
    restart();
  });
}
