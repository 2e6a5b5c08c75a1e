/**
 * The longest texts the service keeps, in characters: the very table the page's
 * fields stop at, so the two cannot drift apart.
 */
export { TEXT_LIMITS } from "../../page/core/limits/text-limits.js";
