import { readFileSync } from "node:fs";
import path from "node:path";
import { describe, expect, it } from "vitest";

const file = path.resolve(__dirname, "../../public/.well-known/apple-app-site-association");

describe("universal links", () => {
  it("claims the company, environment, task and folder paths, and not /open", () => {
    const document = JSON.parse(readFileSync(file, "utf8")) as {
      applinks: { details: Array<{ appIDs: string[]; components: Array<Record<string, string>> }> };
    };
    expect(Object.keys(document)).toEqual(["applinks"]);
    const [entry, ...others] = document.applinks.details;
    expect(others).toEqual([]);
    expect(entry?.appIDs).toHaveLength(1);
    expect(entry?.appIDs[0]).toMatch(/^[A-Z0-9]{10}\.[\w.-]+$/);
    expect(entry?.components).toEqual([{ "/": "/c/*" }, { "/": "/e/*" }, { "/": "/t/*" }, { "/": "/f/*" }]);
  });
});
