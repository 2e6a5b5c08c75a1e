import { dirname } from "node:path";
import { fileURLToPath } from "node:url";
import js from "@eslint/js";
import tseslint from "typescript-eslint";
import reactHooks from "eslint-plugin-react-hooks";
import boundaries from "eslint-plugin-boundaries";
import { createNodeResolver, importX } from "eslint-plugin-import-x";
import globals from "globals";
import subfolderCycles from "./lint-rules/subfolder-cycles.js";

// Paths below are relative to this folder whatever the working directory of
// the run (the repository root, page/ or an editor's).
const pageRoot = dirname(fileURLToPath(import.meta.url));

// Import boundaries of the page: page/app composes the features and is
// imported by none; page/core imports no feature; the UI kit imports nothing
// stateful of the page; a folder reaches a feature only through its index.ts;
// and no chain of imports comes back to where it started. The files served as
// they are (public/) are no feature.
const boundaryElements = [
  { type: "static", pattern: "public", partialMatch: false },
  { type: "app", pattern: "app", partialMatch: false },
  { type: "core-ui", pattern: "core/ui", partialMatch: false },
  { type: "core", pattern: "core", partialMatch: false },
  { type: "feature", pattern: "*", partialMatch: false, capture: ["name"] },
];

// Features whose subfolders import each other in one direction only.
export const ONE_WAY_FEATURES = ["environments", "companies", "chat", "cards"];

const throughIndex = { to: { element: { type: "feature", fileInternalPath: "index.{ts,tsx}" } } };

const boundaryPolicies = {
  default: "allow",
  policies: [
    {
      from: { element: { types: ["core", "core-ui", "feature"] } },
      disallow: { to: { element: { type: "app" } } },
      message: "page/app composes the features; nothing imports it",
    },
    {
      from: { element: { type: "core" } },
      disallow: { to: { element: { type: "feature" } } },
      message: "page/core imports no feature folder; compose features in page/app",
    },
    {
      from: { element: { type: "core-ui" } },
      disallow: { to: { element: { types: ["core", "feature"] } } },
      message: "page/core/ui imports nothing stateful of the page",
    },
    {
      from: { element: { types: ["app", "feature"] } },
      disallow: { to: { element: { type: "feature" } } },
      message: "import a feature folder only through its index.ts",
    },
    { from: { element: { types: ["app", "feature"] } }, allow: throughIndex },
    {
      from: { element: { type: "feature" } },
      allow: { dependency: { relationship: { to: "internal" } } },
    },
  ],
};

export default tseslint.config(
  { ignores: ["dist/**", "node_modules/**", "dev-dist/**", "lint-fixtures/**"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ["**/*.{ts,tsx}"],
    languageOptions: { globals: { ...globals.browser } },
    plugins: { "react-hooks": reactHooks, boundaries, "import-x": importX, vorn: { rules: { "subfolder-cycles": subfolderCycles } } },
    settings: {
      "boundaries/root-path": pageRoot,
      "boundaries/elements": boundaryElements,
      "import/resolver": { node: { extensions: [".ts", ".tsx", ".js", ".jsx"] } },
      "import-x/extensions": [".ts", ".tsx", ".js", ".jsx"],
      "import-x/parsers": { "@typescript-eslint/parser": [".ts", ".tsx"] },
      "import-x/resolver-next": [createNodeResolver({ extensions: [".ts", ".tsx", ".js", ".jsx"] })],
    },
    rules: {
      ...reactHooks.configs.recommended.rules,
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_", varsIgnorePattern: "^_" }],
      "boundaries/dependencies": [2, boundaryPolicies],
      "import-x/no-cycle": ["error", { ignoreExternal: true }],
      "vorn/subfolder-cycles": ["error", { root: pageRoot, features: ONE_WAY_FEATURES }],
      // The brand purple comes from the theme's tokens (bg-vorn, text-primary …), which carry the dark look too.
      "no-restricted-syntax": [
        "error",
        { selector: "Literal[value=/\\[#(5[aA]1[89]80|4[aA]1469)\\]/]", message: "use the theme's colour tokens (bg-vorn, text-vorn …) for the brand purple" },
        { selector: "TemplateElement[value.raw=/\\[#(5[aA]1[89]80|4[aA]1469)\\]/]", message: "use the theme's colour tokens (bg-vorn, text-vorn …) for the brand purple" },
      ],
      // core/api turns the client's errors into what features read (apiErrorStatus, apiErrorData, isUnanswered …).
      "no-restricted-imports": [
        "error",
        { paths: [{ name: "axios", importNames: ["isAxiosError", "isCancel"], message: "read a failed call through core/api (apiErrorStatus, apiErrorData, isCallFailure …)" }] },
      ],
    },
  },
  { files: ["core/api/**"], rules: { "no-restricted-imports": "off" } },
);
