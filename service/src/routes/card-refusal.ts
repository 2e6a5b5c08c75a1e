/** A refusal answered with its status alone, where even a message would tell too much. */
export class RefusedWithoutBody extends Error {
  constructor(readonly status: number) {
    super(`refused with ${status}`);
  }
}
