// Running ESLint from the repository root (or an editor opened there) uses
// each workspace's own configuration, anchored at its folder.
import page from "./page/eslint.config.js";

export default page.map((config) => ({ ...config, basePath: "page" }));
