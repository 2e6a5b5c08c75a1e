import { beforeEach, describe, expect, it } from "vitest";
import { adoptLastWindowEnterprise, clearSelectedEnterprise, readSelectedEnterprise, storeSelectedEnterprise } from "./selected-enterprise";

const A = { id: 1, uuid: "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa", name: "Acme" };
const B = { id: 2, uuid: "bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb", name: "Beta" };

/** A new window of the same browser: its own session store is empty, the shared one stays. */
const newWindow = () => sessionStorage.clear();

describe("the company a new window starts with", () => {
  beforeEach(() => {
    localStorage.clear();
    sessionStorage.clear();
  });

  it.each([
    ["the address names the last window's company: the tab takes it", `/c/${A.uuid}/e/x/k`, A],
    ["the address names another company: the tab holds none, so it is looked up", `/c/${B.uuid}`, null],
    ["the address names no company", "/", null],
  ])("%s", (_name, path, expected) => {
    storeSelectedEnterprise(A);
    newWindow();
    adoptLastWindowEnterprise(path);
    expect(readSelectedEnterprise()).toEqual(expected);
  });

  it("keeps the tab's own company, and a company cleared (its access lost) is not taken by the next window", () => {
    storeSelectedEnterprise(A);
    newWindow();
    storeSelectedEnterprise(B);
    sessionStorage.setItem("selectedEnterprise", JSON.stringify(A));
    adoptLastWindowEnterprise(`/c/${B.uuid}`);
    expect(readSelectedEnterprise()).toEqual(A);

    storeSelectedEnterprise(B);
    clearSelectedEnterprise();
    newWindow();
    adoptLastWindowEnterprise(`/c/${B.uuid}`);
    expect(readSelectedEnterprise()).toBeNull();
  });

  it("an unreadable copy counts as none", () => {
    localStorage.setItem("lastWindowEnterprise", "{not json");
    adoptLastWindowEnterprise(`/c/${A.uuid}`);
    expect(readSelectedEnterprise()).toBeNull();
  });
});
