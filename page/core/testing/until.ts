// Test support shared by the feature test kits.

const turn = () => new Promise<void>((resolve) => setImmediate(resolve));

/** Lets real I/O (the fake IndexedDB, an MSW stand-in) progress until the condition holds. */
export async function until(condition: () => boolean | Promise<boolean>, what = "condition"): Promise<void> {
  for (let i = 0; i < 20000; i++) {
    if (await condition()) return;
    await turn();
  }
  throw new Error(`never reached: ${what}`);
}
