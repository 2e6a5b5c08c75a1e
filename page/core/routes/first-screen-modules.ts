// The modules the address's first screen draws (the company frame, the board's view), asked for as the
// application loads. The application's first render waits for them, so it draws that screen in one pass:
// rendered before they are in, the frame shows its placeholders, renders again as each module arrives, and
// those renders take the main thread the modules' own loading needs.
const awaited: Promise<unknown>[] = [];

/** The longest the first render waits: past it, a stalled download shows the frame's placeholders as before. */
export const FIRST_SCREEN_MODULES_WAIT_MS = 2_000;

/** Holds the application's first render until `load` has settled; a failed load holds nothing (its route reports it). */
export function holdFirstRenderFor(load: Promise<unknown>): void {
  awaited.push(load.catch(() => undefined));
}

/** Settles once every module asked for the first screen has settled, or once the wait is up. */
export function firstScreenModules(): Promise<void> {
  if (awaited.length === 0) return Promise.resolve();
  let timer: ReturnType<typeof setTimeout> | undefined;
  const waitUp = new Promise<void>((resolve) => (timer = setTimeout(resolve, FIRST_SCREEN_MODULES_WAIT_MS)));
  return Promise.race([Promise.all(awaited).then(() => undefined), waitUp]).finally(() => clearTimeout(timer));
}
