import { describe, expect, it } from "vitest";
import { readFileSync } from "node:fs";
import { join } from "node:path";

const splashStyles = readFileSync(join(import.meta.dirname, "splash.css"), "utf8");

/** The duration and delay, in seconds, of the icon's animation named `name`. */
function iconAnimation(name: string): { duration: number; delay: number } {
  const rule = /\.vorn-splash-icon\s*\{\s*animation:([^;]+);/.exec(splashStyles)?.[1] ?? "";
  const entry = rule.split(",").find((part) => part.trim().startsWith(`${name} `)) ?? "";
  const [duration = NaN, delay = 0] = [...entry.matchAll(/([\d.]+)s/g)].map((m) => Number(m[1]));
  return { duration, delay };
}

describe("splash icon", () => {
  it("starts pulsing once its entrance has ended, so nothing jumps between the two", () => {
    const entrance = iconAnimation("vorn-splash-icon-in");
    expect(entrance).toEqual({ duration: 0.45, delay: 0 });
    expect(iconAnimation("vorn-splash-icon-pulse")).toEqual({ duration: 1.2, delay: entrance.duration });
  });
});
