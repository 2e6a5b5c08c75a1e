import { describe, expect, it } from "vitest";
import type { Release, ReleaseAsset } from "./release-records";
import { canPublish, compareVersions, fileSize, highestPublishedVersion, releaseCount, releasePage, sortAssets, sortReleases } from "./release-rules";

const asset = (target: string, kind = "installer", id = 1): ReleaseAsset => ({ id, target, kind, installer_url: "https://x/y", file_size: 1 });
const release = (id: number, version: string, status: Release["status"] = "draft", assets: ReleaseAsset[] = [asset("windows-x86_64")]): Release => ({
  id,
  version,
  status,
  is_critical: false,
  rollout_percent: 100,
  assets,
  created_at: null,
  published_at: null,
});

describe("compareVersions", () => {
  it.each([
    ["1.0.10", "1.0.9", 1],
    ["1.0.9", "1.0.10", -1],
    ["1.2", "1.2.0", 0],
    ["1.2.3-beta", "1.2.3", 0],
    ["1.2.4rc1", "1.2.3", 1],
    ["2", "10", -1],
    ["x.1", "0.1", 0],
    ["", "0", 0],
  ])("%s against %s is %i", (a, b, sign) => {
    expect(compareVersions(a, b)).toBe(sign);
  });
});

describe("the list's order and pages", () => {
  it("puts the newest version first and equal versions by the higher id", () => {
    expect(sortReleases([release(1, "1.0.9"), release(2, "1.2"), release(3, "1.0.10"), release(4, "1.2.0")]).map((r) => r.id)).toEqual([4, 2, 3, 1]);
  });

  it("pages 16 releases as 15 and 1, the page asked for capped at the last", () => {
    const list = Array.from({ length: 16 }, (_, i) => release(i + 1, `1.0.${i}`));
    expect(releasePage(list, 1).shown).toHaveLength(15);
    expect(releasePage(list, 2)).toMatchObject({ page: 2, pages: 2 });
    expect(releasePage(list, 2).shown).toHaveLength(1);
    expect(releasePage(list, 9).page).toBe(2);
    expect(releasePage([], 1)).toMatchObject({ page: 1, pages: 1, shown: [] });
  });

  it.each([
    [0, "0 releases"],
    [1, "1 release"],
    [1500, "1500 releases"],
  ])("counts %i as %s", (count, text) => {
    expect(releaseCount(count)).toBe(text);
  });
});

describe("canPublish", () => {
  const published = [release(1, "1.0.47", "published"), release(2, "1.0.10", "published"), release(3, "1.0.50", "archived")];
  const highest = highestPublishedVersion(published);

  it("knows the highest published version", () => {
    expect(highest).toBe("1.0.47");
    expect(highestPublishedVersion([release(1, "1.0.1")])).toBeUndefined();
  });

  it.each([
    ["a newer draft with files", release(9, "1.0.48"), true],
    ["a draft at the highest version", release(9, "1.0.47"), false],
    ["an older draft", release(9, "1.0.46"), false],
    ["a newer draft without files", release(9, "1.0.48", "draft", []), false],
    ["an archived release", release(9, "1.0.60", "archived"), false],
    ["a published release", release(9, "1.0.60", "published"), false],
  ])("%s: %s", (_case, candidate, expected) => {
    expect(canPublish(candidate, highest)).toBe(expected);
  });

  it("lets every draft with files through when nothing is published", () => {
    expect(canPublish(release(9, "0.0.1"), undefined)).toBe(true);
  });
});

describe("files", () => {
  it.each([
    [52_428_800, "50.0 MB"],
    [1_572_864, "1.5 MB"],
    [0, "—"],
    [null, "—"],
  ])("%s bytes show as %s", (bytes, text) => {
    expect(fileSize(bytes)).toBe(text);
  });

  it("orders files by target, the installer first within one", () => {
    const files = [asset("windows-x86_64", "installer", 1), asset("darwin-aarch64", "signature", 2), asset("darwin-aarch64", "updater", 3), asset("darwin-aarch64", "installer", 4)];
    expect(sortAssets(files).map((f) => f.id)).toEqual([4, 2, 3, 1]);
  });
});
