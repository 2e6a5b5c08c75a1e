// A small W3C WebDriver client for WebKitGTK's driver (WebKitWebDriver), which
// starts the shell itself and drives the page inside its window.
import { spawn, type ChildProcess } from "node:child_process";
import net from "node:net";

export interface BrowserOptions {
  binary: string;
  args?: string[];
  env: NodeJS.ProcessEnv;
}

function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      server.close(() => (typeof address === "object" && address ? resolve(address.port) : reject(new Error("no port"))));
    });
  });
}

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

interface WireAnswer<T> {
  value: T & { error?: string; message?: string };
}

async function wire<T>(url: string, method: string, body?: unknown, limitMs?: number): Promise<T> {
  const response = await fetch(url, {
    method,
    ...(limitMs ? { signal: AbortSignal.timeout(limitMs) } : {}),
    headers: body === undefined ? undefined : { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = (await response.json()) as WireAnswer<T>;
  if (!response.ok || (answer.value && typeof answer.value === "object" && "error" in answer.value && answer.value.error)) {
    throw new Error(`WebDriver ${method} ${url}: ${answer.value?.error} ${answer.value?.message ?? ""}`);
  }
  return answer.value;
}

export class WebDriverSession {
  private constructor(
    private readonly driver: ChildProcess,
    private readonly base: string,
    readonly id: string,
  ) {}

  /** Starts the driver, which starts the shell with the given environment. */
  static async start(browser: BrowserOptions): Promise<WebDriverSession> {
    const port = await freePort();
    const driver = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], {
      env: browser.env,
      stdio: ["ignore", "inherit", "inherit"],
    });
    const base = `http://127.0.0.1:${port}`;
    for (let i = 0; ; i += 1) {
      try {
        await wire(`${base}/status`, "GET");
        break;
      } catch (error) {
        if (i > 100) {
          driver.kill();
          throw error;
        }
        await pause(100);
      }
    }
    try {
      const created = await wire<{ sessionId: string }>(`${base}/session`, "POST", {
        capabilities: {
          alwaysMatch: {
            "webkitgtk:browserOptions": { binary: browser.binary, args: browser.args ?? [] },
          },
        },
      });
      return new WebDriverSession(driver, base, created.sessionId);
    } catch (error) {
      driver.kill();
      throw error;
    }
  }

  private path(suffix: string): string {
    return `${this.base}/session/${this.id}${suffix}`;
  }

  /** Runs a function body in the page and answers its return value. */
  execute<T>(script: string, args: unknown[] = [], limitMs?: number): Promise<T> {
    return wire<T>(this.path("/execute/sync"), "POST", { script, args }, limitMs);
  }

  /**
   * Where the page stands, for a failure's message: its address, load and
   * visibility states and how much the root holds, or why it did not answer.
   */
  describePage(): Promise<string> {
    return this.execute<string>(
      "return [location.href, document.readyState, document.visibilityState, 'root ' + (document.getElementById('root')?.innerHTML.length ?? 'missing')].join(' ')",
      [],
      10_000,
    ).catch((failure: unknown) => `no answer: ${String(failure)}`);
  }

  /** Runs an async function body in the page (its last argument is the callback). */
  executeAsync<T>(script: string, args: unknown[] = []): Promise<T> {
    return wire<T>(this.path("/execute/async"), "POST", { script, args });
  }

  url(): Promise<string> {
    return wire<string>(this.path("/url"), "GET");
  }

  windowHandles(): Promise<string[]> {
    return wire<string[]>(this.path("/window/handles"), "GET");
  }

  /** Sends the next commands into the frame the element names (null: back to the window's document). */
  async switchToFrame(css: string | null): Promise<void> {
    if (css === null) {
      await wire(this.path("/frame"), "POST", { id: null });
      return;
    }
    const element = await wire<Record<string, string>>(this.path("/element"), "POST", { using: "css selector", value: css });
    await wire(this.path("/frame"), "POST", { id: element });
  }

  async click(css: string): Promise<void> {
    const element = await wire<Record<string, string>>(this.path("/element"), "POST", { using: "css selector", value: css });
    const id = Object.values(element)[0];
    await wire(this.path(`/element/${id}/click`), "POST", {});
  }

  /** A pointer drag with the mouse through the W3C actions: press at `from`, move through `path`, release at its end. */
  async drag(from: { x: number; y: number }, path: { x: number; y: number }[], stepMs = 16): Promise<void> {
    const moves = [from, ...path].map((p, i) => ({ type: "pointerMove", duration: i === 0 ? 0 : stepMs, x: Math.round(p.x), y: Math.round(p.y), origin: "viewport" }));
    await wire(this.path("/actions"), "POST", {
      actions: [
        {
          type: "pointer",
          id: "mouse",
          parameters: { pointerType: "mouse" },
          actions: [moves[0], { type: "pointerDown", button: 0 }, ...moves.slice(1), { type: "pointerUp", button: 0 }],
        },
      ],
    });
    await wire(this.path("/actions"), "DELETE").catch(() => undefined);
  }

  /**
   * The window's content as a PNG. WebKit's driver answers after the view's
   * next drawn frame, and a page with nothing left to change draws none: while
   * the request waits, the root is given a transparent outline for a moment,
   * which draws the same pixels but makes a frame. A web process that stopped
   * answering never draws one, so a test that takes it as evidence of a
   * failure gives a limit.
   */
  async screenshot(limitMs?: number): Promise<Buffer> {
    let answered = false;
    const shot = wire<string>(this.path("/screenshot"), "GET", undefined, limitMs).finally(() => {
      answered = true;
    });
    const nudges = (async () => {
      for (;;) {
        await pause(250);
        if (answered) return;
        await this.execute(
          `const style = document.documentElement.style;
           const before = style.outline;
           style.outline = "1px solid transparent";
           setTimeout(() => { style.outline = before; }, 100);`,
          [],
          5_000,
        ).catch(() => undefined);
      }
    })();
    try {
      return Buffer.from(await shot, "base64");
    } finally {
      await nudges;
    }
  }

  /** Polls until the check passes or the limit runs out. */
  async waitFor<T>(check: () => Promise<T | null | undefined | false>, what: string, limitMs = 15_000): Promise<T> {
    const until = Date.now() + limitMs;
    // A check that keeps throwing (the driver refusing the script) reads apart
    // from one that keeps answering no: the last refusal goes into the error.
    // The first refusal of a run says most: the driver explains a lost session only once.
    let refusal: unknown = null;
    let firstRefusal: unknown = null;
    for (;;) {
      const value = await check().then(
        (answer) => {
          refusal = null;
          firstRefusal = null;
          return answer;
        },
        (error: unknown) => {
          refusal = error;
          firstRefusal ??= error;
          return null;
        },
      );
      if (value) return value;
      // a session the driver has ended never comes back: no use asking until the limit
      const ended = refusal !== null && String(refusal).includes("invalid session id");
      if (ended || Date.now() > until) {
        const first = firstRefusal && firstRefusal !== refusal ? `; first: ${String(firstRefusal)}` : "";
        throw new Error(`timed out waiting for ${what}${refusal ? ` (last check failed: ${String(refusal)}${first})` : ""}`);
      }
      await pause(100);
    }
  }

  /** Ends the session (the driver ends the shell) and waits for the driver to exit. */
  async close(): Promise<void> {
    await wire(this.path(""), "DELETE").catch(() => undefined);
    if (this.driver.exitCode !== null || this.driver.signalCode !== null) return;
    const exited = new Promise((resolve) => this.driver.once("exit", resolve));
    this.driver.kill();
    await exited;
  }
}
