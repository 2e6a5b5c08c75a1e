// Shared by the benchmarks that drive the built page in Chromium against the
// stand-in on loopback: the browser's switches, calls to the stand-in, a
// signed-in profile, the scroll-through measurement and the figures' sums.
import { chromium, type BrowserContext } from "playwright-core";

export const CHROMIUM_ARGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"];
/** The demo company, "Demo". */
export const DEMO_COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";

/** A call to the stand-in in the demo company; throws unless it is taken (2xx). Its JSON body. */
export async function standInCall(base: string, method: string, route: string, token?: string, body?: unknown) {
  const headers: Record<string, string> = { "X-Enterprise-Id": DEMO_COMPANY };
  if (token) headers.Authorization = `Bearer ${token}`;
  if (body !== undefined) headers["Content-Type"] = "application/json";
  const answer = await fetch(`${base}${route}`, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
  if (!answer.ok) throw new Error(`${method} ${route} answered ${answer.status}`);
  return (await answer.json()) as any;
}

export const percentile = (values: number[], p: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))] ?? NaN;
};

/**
 * Chromium on the profile folder with the session stored before any page
 * starts (and the debug handle on when asked).
 */
export async function signedInChromium(
  profile: string,
  session: { token: string; user: unknown },
  viewport: { width: number; height: number },
  options: { debug?: boolean } = {},
): Promise<BrowserContext> {
  const context = await chromium.launchPersistentContext(profile, { executablePath: "/usr/bin/chromium", args: CHROMIUM_ARGS, viewport });
  await context.addInitScript(
    ({ stored, debug }) => {
      localStorage.setItem("token", stored.token);
      localStorage.setItem("user", JSON.stringify(stored.user));
      if (debug) localStorage.setItem("vorn:debug", "1");
    },
    { stored: session, debug: options.debug ?? false },
  );
  return context;
}

/** What a scroll-through measured: each frame's time, the most matching elements in the page at once, the frames scrolled. */
export interface ScrolledThrough {
  frames: number[];
  most: number;
  steps: number;
}

/**
 * A script for `locator.evaluate` that scrolls the element from its top to its
 * end, 40 px a frame, noting each frame's time and the number of `selector`
 * elements in the page; it stops after `maxSteps` frames at the most.
 */
export const scrollThroughScript = (selector: string, maxSteps: number) => `(el) => new Promise((resolve) => {
  const frames = [];
  let most = 0;
  let last = performance.now();
  let steps = 0;
  const step = (now) => {
    frames.push(now - last);
    last = now;
    most = Math.max(most, document.querySelectorAll(${JSON.stringify(selector)}).length);
    if (el.scrollTop + el.clientHeight >= el.scrollHeight - 1 || steps > ${maxSteps}) return resolve({ frames: frames.slice(1), most, steps });
    el.scrollTop += 40;
    steps++;
    requestAnimationFrame(step);
  };
  requestAnimationFrame(step);
})`;

/** One figure of the report: its label, value with unit, and the target it is held to. */
export function row(label: string, figure: number, target: string, unit: string, digits = 1) {
  console.log("  %s %s %s", label.padEnd(50), `${figure.toFixed(digits)} ${unit}`.padStart(12), target.padStart(24));
}

/** Runs a benchmark's main and ends the process with a failure when it throws. */
export function runBench(main: () => Promise<void>) {
  main().catch((error) => {
    console.error(error);
    process.exit(1);
  });
}
