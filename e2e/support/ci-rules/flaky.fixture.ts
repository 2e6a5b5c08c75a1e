import { expect, test } from "@playwright/test";

// Fails on its first run and passes on its retry.
test("passes only on its retry", ({}, testInfo) => {
  expect(testInfo.retry).toBeGreaterThan(0);
});
