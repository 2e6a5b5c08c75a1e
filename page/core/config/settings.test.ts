// @vitest-environment node
import { afterEach, describe, expect, it, vi } from "vitest";

async function settingsServedFrom(origin: string | null, dev = false) {
  vi.resetModules();
  vi.stubEnv("DEV", dev);
  if (origin !== null) {
    const url = new URL(origin);
    vi.stubGlobal("window", { location: { protocol: url.protocol, origin: url.origin } });
  }
  return (await import("./settings")).settings;
}

afterEach(() => {
  vi.unstubAllEnvs();
  vi.unstubAllGlobals();
});

describe("the service the page calls", () => {
  it("is the origin that served a built page, port and all", async () => {
    const settings = await settingsServedFrom("http://127.0.0.1:8791");
    expect(settings).toMatchObject({
      apiBaseUrl: "http://127.0.0.1:8791/api",
      pushHost: "127.0.0.1",
      pushPort: 8791,
      pushTls: false,
      publicOrigin: "http://127.0.0.1:8791",
      googleAuthEndpoint: "http://127.0.0.1:8791/o/oauth2/v2/auth",
    });
  });

  it.each([
    ["inside the shell", "app://localhost", false],
    ["on the Vite dev server", "http://localhost:5173", true],
    ["outside a browser", null, false],
  ] as const)("keeps the compiled-in address %s", async (_, origin, dev) => {
    const settings = await settingsServedFrom(origin, dev);
    expect(settings).toMatchObject({ apiBaseUrl: "http://127.0.0.1:8787/api", pushHost: "127.0.0.1", pushPort: 8787 });
  });
});
