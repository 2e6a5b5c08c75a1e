import { beforeEach, describe, expect, it } from "vitest";
import { initialEnvironment, storeEnvironment } from "./selected-environment";
import { normalizeEnvironment, type Environment } from "./environment";

const C = "cccccccc-cccc-4ccc-8ccc-cccccccccccc";
const board = normalizeEnvironment({ id: 7, uuid: "e7e7e7e7-e7e7-4e7e-8e7e-e7e7e7e7e7e7", name: "Vendas" }) as Environment;
const other = normalizeEnvironment({ id: 8, uuid: "e8e8e8e8-e8e8-4e8e-8e8e-e8e8e8e8e8e8", name: "Suporte" }) as Environment;

describe("the environment a new window starts with", () => {
  beforeEach(() => {
    localStorage.clear();
    sessionStorage.clear();
  });

  it.each([
    ["the address names the last window's environment: the tab takes it", `/c/${C}/e/${board.uuid}/k`, board],
    ["the address names another one: none, so it is looked up", `/c/${C}/e/${other.uuid}/k`, null],
    ["the address names none: the last window's is not taken", `/c/${C}`, null],
  ])("%s", (_name, path, expected) => {
    storeEnvironment(board);
    sessionStorage.clear();
    expect(initialEnvironment(path)).toEqual(expected);
    // taken as the tab's own, for whatever reads the tab's copy
    expect(sessionStorage.getItem("selectedEnvironment") !== null).toBe(expected !== null);
  });

  it("an environment left (its access lost) is not taken by the next window", () => {
    storeEnvironment(board);
    storeEnvironment(null);
    sessionStorage.clear();
    expect(initialEnvironment(`/c/${C}/e/${board.uuid}/k`)).toBeNull();
  });
});
