import { a } from "../lower/a";

export const b = a + 1;
