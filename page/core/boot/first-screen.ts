// When the page's first screen is up: the sign-in page, or the signed-in
// application once its modules are in and it has rendered. Work that would
// compete with that screen's downloads (the worker's installation) waits for it.
let shown: () => void = () => undefined;

/** Settles once the first screen is up. */
export const firstScreenShown: Promise<void> = new Promise((resolve) => {
  shown = resolve;
});

/** Said by the frame as it shows its first screen; later calls change nothing. */
export function markFirstScreenShown(): void {
  shown();
}

/** Settles once the first screen is up and its frame painted (the task after the frame's callbacks). */
export function firstScreenPainted(): Promise<void> {
  return firstScreenShown.then(() => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
}
