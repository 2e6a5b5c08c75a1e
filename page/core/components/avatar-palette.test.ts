import { describe, expect, it } from "vitest";
import { getInitialLetter, getLetterColor, hexToRgba, paletteEntryFor } from "./avatar-palette";
import { resolveIdentity } from "./identity";

describe("avatar palette", () => {
  it.each([
    ["#7c3aed", "roxo"],
    ["#000000", "grafite"],
    ["red", "cinza"],
    ["azul", "azul"],
    ["#7C3AED", "roxo"],
  ])("%s maps to %s", (color, name) => expect(paletteEntryFor(color).name).toBe(name));

  it.each([
    ["", "", "?"],
    ["  ana", "", "A"],
    ["", " bruno", "B"],
  ])("initial of %j / %j is %s", (name, fallback, letter) => expect(getInitialLetter(name, fallback)).toBe(letter));

  it("colours letters and leaves other characters grey", () => {
    expect(getLetterColor("a")).toBe("#3B82F6");
    expect(getLetterColor("1")).toBe("#D1D5DB");
    expect(hexToRgba("#ff0080", 0.2)).toBe("rgba(255, 0, 128, 0.2)");
  });

  it("skips generated avatars and puts relative photos on the file host", () => {
    const identity = resolveIdentity({ id: 7, name: "Ana", profile_photo_url: "https://ui-avatars.com/api/?name=A", photo: "/users/7.png" });
    expect(identity.photo).toMatch(/^https?:\/\/[^/]+\/users\/7\.png$/);
    expect(identity.id).toBe(7);
    expect(resolveIdentity({ user: { id: 3, name: "B" }, color_icon_enterprise: { color: "#16a34a", letter: "Z" } })).toMatchObject({
      id: 3,
      name: "B",
      color: "#16a34a",
      letter: "Z",
    });
  });
});
