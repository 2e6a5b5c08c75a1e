import { test } from "@playwright/test";

// A focused test left in: under CI the run refuses it.
test.only("the one focused test", () => {});
test("a test the focus would hide", () => {});
