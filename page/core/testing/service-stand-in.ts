// The service stand-in of the page's tests: MSW handlers per test, every
// request the page sent recorded in order.
import { http, HttpResponse, type HttpHandler } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll } from "vitest";
import { settings } from "../config";

export const API = settings.apiBaseUrl;

export interface SentRequest {
  method: string;
  path: string;
  query: Record<string, string>;
  body: unknown;
  idempotencyKey: string | null;
  enterprise: string | null;
  done?: Promise<void>;
}

/** The stand-in service: handlers per test, every request recorded in order. */
export function serviceStandIn() {
  const sent: SentRequest[] = [];
  const server = setupServer();
  server.events.on("request:start", ({ request }) => {
    const url = new URL(request.url);
    // recorded at once, so the order is the order of sending; the body lands a moment later
    const record: SentRequest = {
      method: request.method,
      path: url.pathname.replace(/^\/api/, ""),
      query: Object.fromEntries(url.searchParams),
      body: undefined,
      idempotencyKey: request.headers.get("Idempotency-Key"),
      enterprise: request.headers.get("X-Enterprise-Id"),
    };
    sent.push(record);
    record.done = request
      .clone()
      .text()
      .then((text) => {
        try {
          record.body = text === "" ? undefined : JSON.parse(text);
        } catch {
          record.body = text;
        }
      });
  });
  /** Every recorded request, once their bodies have been read. */
  const settled = async () => {
    await Promise.all(sent.map((r) => r.done));
    return sent;
  };
  return { server, sent, settled, use: (...handlers: HttpHandler[]) => server.use(...handlers) };
}

export { http, HttpResponse };

/** The stand-in for one test file: listening for the whole file, emptied after each test. */
export function serviceForSuite() {
  const service = serviceStandIn();
  beforeAll(() => service.server.listen({ onUnhandledRequest: "error" }));
  afterEach(async () => {
    await service.settled();
    service.server.resetHandlers();
    service.sent.length = 0;
  });
  afterAll(() => service.server.close());
  return service;
}
