import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { fetchTextPreview, finishedTextPreview } from "./text-preview";

let requests = 0;
const server = setupServer(
  http.get("http://files.test/long.txt", () => {
    requests++;
    return HttpResponse.text("á".repeat(5000));
  }),
  http.get("http://files.test/short.csv", () => HttpResponse.text("a;b\n1;2\n")),
  http.get("http://files.test/missing.txt", () => new HttpResponse("gone", { status: 404 })),
);
beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterAll(() => server.close());

describe("text excerpts", () => {
  it("keeps the first 800 characters, one request for every caller", async () => {
    const [a, b] = await Promise.all([fetchTextPreview("http://files.test/long.txt"), fetchTextPreview("http://files.test/long.txt")]);
    expect(a).toBe("á".repeat(800));
    expect(b).toBe(a);
    expect(await fetchTextPreview("http://files.test/long.txt")).toBe(a);
    expect(requests).toBe(1);
  });

  it("gives a short file whole, and none for a refused answer or no address", async () => {
    expect(await fetchTextPreview("http://files.test/short.csv")).toBe("a;b\n1;2\n");
    expect(await fetchTextPreview("http://files.test/missing.txt")).toBeNull();
    expect(finishedTextPreview("http://files.test/missing.txt")).toBeNull();
    expect(await fetchTextPreview(null)).toBeNull();
  });
});
