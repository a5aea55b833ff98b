// The web tests' site and servers, all on 127.0.0.1:
//   - services(): a server of the test's own that stands for the weather service (the
//     reply, its icon) and the connectivity probe's host, counting what it is asked;
//   - buildSite(): the site written by tools/website/make_site.py from the web build, with a
//     config.json that points the weather and the probe at those services;
//   - startSite(): the site served as it is published, by tools/website/serve.py (the
//     pre-compressed copies by Accept-Encoding, immutable answers for hashed addresses).
//     STENWALD_WEB_SERVER replaces it: a command line with {dir}, {log} and {port} in it,
//     which serves the folder and prints its address (http://127.0.0.1:N/) on its first line
//     of output; {weather} stands for the weather service's address, {key} for a file with
//     a stand-in weather key (for a server that relays the weather, tools/publish --serve).
'use strict';

const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');

const ROOT = path.resolve(__dirname, '..', '..');

// A weather reply of a minute ago (the app trusts a cached reply for a while only).
function weatherReply() {
  return JSON.stringify({ dt: Math.floor(Date.now() / 1000) - 60, weather: [{ description: 'zachmurzenie duże', icon: '10d' }],
    main: { temp: 21.6 } });
}

function services(iconFile) {
  const calls = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    calls.push(url.pathname);
    // The page asks from its own origin, another port.
    const cors = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Headers': '*', 'Cache-Control': 'no-store' };
    if (req.method === 'OPTIONS') {
      res.writeHead(204, { ...cors, 'Access-Control-Allow-Methods': 'GET, POST, HEAD' });
      return res.end();
    }
    if (url.pathname === '/data/2.5/weather') {
      res.writeHead(200, { ...cors, 'Content-Type': 'application/json' });
      return res.end(weatherReply());
    }
    if (url.pathname === '/img/w/10d.png') {
      res.writeHead(200, { ...cors, 'Content-Type': 'image/png' });
      return res.end(fs.readFileSync(iconFile));
    }
    res.writeHead(200, { ...cors, 'Content-Type': 'text/plain' });
    res.end('ok');
  });
  server.keepAliveTimeout = 100;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () =>
    resolve({ server, calls, origin: `http://127.0.0.1:${server.address().port}` })));
}

// The shipped config.json with the weather and the probe at `origin`.
function configFor(origin, file) {
  const config = JSON.parse(fs.readFileSync(path.join(ROOT, 'assets', 'config.json'), 'utf8'));
  const port = Number(new URL(origin).port);
  Object.assign(config.weather, { apiBase: origin, iconBase: origin });
  Object.assign(config.connectivity, { host: '127.0.0.1', port, timeoutSeconds: 3 });
  fs.writeFileSync(file, JSON.stringify(config));
  return file;
}

// The requests of a site server's log: {method, path, status, encoding, bytes}.
function requests(log) {
  if (!fs.existsSync(log)) return [];
  return fs.readFileSync(log, 'utf8').split('\n').filter(Boolean).map((line) => {
    const [method, p, status, encoding, bytes] = line.split(' ');
    return { method, path: p, status: Number(status), encoding, bytes: Number(bytes) };
  });
}

// Writes the site into `out`; `assets` (default: the shipped content) and `config` as
// make_site.py takes them.
function buildSite({ build, out, config, assets }) {
  const args = [path.join(ROOT, 'tools', 'website', 'make_site.py'), '--build', build, '--out', out];
  if (config) args.push('--config', config);
  if (assets) args.push('--assets', assets);
  execFileSync('/usr/bin/python3', args, { stdio: ['ignore', 'ignore', 'inherit'] });
  return out;
}

// Serves `dir` until stop() (on `port`, or any free one); every request is a line of `log`
// ("METHOD PATH STATUS ENCODING BYTES"). `weather`: the weather service's address, for a
// server that relays it.
function startSite(dir, log, port = 0, weather = '') {
  const template = process.env.STENWALD_WEB_SERVER ||
    `/usr/bin/python3 ${path.join(ROOT, 'tools', 'website', 'serve.py')} {dir} --port {port} --log {log}`;
  const key = path.join(path.dirname(log), 'weather.key');
  if (template.includes('{key}')) fs.writeFileSync(key, '0123456789abcdef0123456789abcdef\n', { mode: 0o600 });
  const line = template.replace(/\{dir\}/g, dir).replace(/\{log\}/g, log).replace(/\{port\}/g, String(port))
    .replace(/\{weather\}/g, weather).replace(/\{key\}/g, key);
  const child = spawn('/bin/sh', ['-c', `exec ${line}`], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`the site server did not start: ${line}`)), 15000);
    child.on('exit', (code) => reject(new Error(`the site server ended (${code}): ${line}`)));
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const found = out.match(/http:\/\/127\.0\.0\.1:\d+\/?/);
      if (!found) return;
      clearTimeout(timer);
      child.stdout.removeAllListeners('data');
      child.stdout.resume();
      resolve({
        origin: found[0].replace(/\/$/, ''),
        stop: () => new Promise((done) => {
          child.removeAllListeners('exit');
          child.on('exit', () => done());
          child.kill('SIGTERM');
        }),
      });
    });
  });
}

module.exports = { weatherReply, services, configFor, buildSite, startSite, requests, ROOT };
